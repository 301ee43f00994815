#include "scores/scores_window.h"

#include "platform/fonts.h"
#include "platform/text.h"
#include "platform/widgets.h"
#include "scores/table_rules.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The list's place and size as designed, and the client area's height.
constexpr QRect DesignedList(8, 56, 400, 300);
constexpr int DesignedClientHeight = 408;
// OK's top as designed and its distance from the client area's bottom edge.
constexpr int OkTop = 368;
constexpr int OkFromBottom = DesignedClientHeight - OkTop;

// The longest start of text, in whole characters, whose ink ends before width.
QString WholeCharactersWithin(const QString &text, const QFontMetrics &metrics, int width)
{
    qsizetype length = text.size();
    while (length > 0) {
        const QString start = text.left(length);
        if (metrics.horizontalAdvance(start) <= width
            && metrics.boundingRect(start).right() < width) {
            return start;
        }
        --length;
    }
    return QString();
}

} // namespace

TfrmScores::TfrmScores(const HighscoreTable &table, QWidget *parent)
    : TForm(parent)
    , table_(table)
{
    setWindowTitle(QStringLiteral("Isot voitot:"));
    SetDesignedGeometry(200, 108, 424, 435);

    // The scroll area around the list shows nothing of its own: no frame and no focus; its
    // background is the window's.
    sbNimilista = new QScrollArea(this);
    sbNimilista->setObjectName(QStringLiteral("sbNimilista"));
    sbNimilista->setFrameShape(QFrame::NoFrame);
    sbNimilista->setFocusPolicy(Qt::NoFocus);
    sbNimilista->setGeometry(DesignedList);
    pbNimilista = new platform::TPaintBox;
    pbNimilista->setObjectName(QStringLiteral("pbNimilista"));
    pbNimilista->resize(DesignedList.size());
    sbNimilista->setWidget(pbNimilista);
    pbNimilista->setAccessibleName(QStringLiteral("Isot voitot"));
    pbNimilista->SetRows(this);
    connect(pbNimilista, &platform::TPaintBox::Paint, this, &TfrmScores::Listaa);

    Label1 = platform::CreateLabel(
        this, QStringLiteral("Label1"), QStringLiteral("Upporikkaat siat:"), QRect(8, 0, 215, 32),
        platform::DesignedFont(QStringLiteral("Times New Roman"), 29, true));
    Label2 = platform::CreateLabel(
        this, QStringLiteral("Label2"), QStringLiteral("(AKA high scores...)"),
        QRect(8, 32, 135, 19), platform::DesignedFont(QStringLiteral("Times New Roman"), 16, true));

    Button1 = platform::CreateButton(this, QStringLiteral("Button1"), QStringLiteral("OK"),
                                     QRect(120, 368, 193, 33));
    connect(Button1, &QPushButton::clicked, this, &TfrmScores::Button1Click);
    setTabOrder(Button1, pbNimilista);
    Button1->setFocus();

    // Read as words, not as "dot dot dot".
    Label2->setAccessibleName(QStringLiteral("(AKA high scores)"));
    platform::ReadAsDialog(this, QStringLiteral("Upporikkaat siat: kymmenen suurinta voittoa"));
    table_.Changed.Listen([this] { TableChanged(); });
}

TfrmScores::~TfrmScores()
{
    table_.Changed.Listen({});
}

void TfrmScores::Listaa(QPainter &painter)
{
    QFont font = pbNimilista->font();
    font.setPixelSize(SumFontPixels);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font);

    for (int place = 0; place < PlaceCount; ++place) {
        const int top = RowHeight * place;
        const int baseline = top + metrics.ascent();
        const QString sum = QString::fromStdString(SumText(table_.HighscorePoints[place]));
        const int left = SumLeft(metrics, sum);
        const QString name = platform::FromWindows1252(NameOf(table_.HighscoreNames[place]));
        painter.drawText(0, baseline,
                         WholeCharactersWithin(name, metrics, std::max(left - NameGap, 0)));
        painter.drawText(left, baseline, sum);
    }
}

int TfrmScores::SumLeft(const QFontMetrics &metrics, const QString &sum) const
{
    // The sum's ink, drawn at x 0, ends at its bounding rectangle's right edge.
    const int inkEnd = metrics.boundingRect(sum).right() + 1;
    return std::max(std::min(SumColumnLeft, pbNimilista->width() - inkEnd), 0);
}

void TfrmScores::Button1Click()
{
    Close();
}

void TfrmScores::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Button1Click();
        return;
    }
    TForm::keyPressEvent(event);
}

void TfrmScores::TableChanged()
{
    pbNimilista->update();
    for (int place = 0; place < PlaceCount; ++place) {
        platform::NotifyAccessibility(pbNimilista, QAccessible::NameChanged, place);
    }
}

QString TfrmScores::RowText(int place) const
{
    const QString name = platform::FromWindows1252(NameOf(table_.HighscoreNames[place]));
    // The sum with a space before "mk", which a voice reads as a sum.
    const QString sum = QStringLiteral("%1 mk").arg(table_.HighscorePoints[place]);
    const QString placeText = QStringLiteral("%1 / %2").arg(place + 1).arg(PlaceCount);
    return name.isEmpty() ? QStringLiteral("%1: %2").arg(placeText, sum)
                          : QStringLiteral("%1: %2, %3").arg(placeText, name, sum);
}

QSize TfrmScores::UnpannedMinimum() const
{
    if (Button1 == nullptr) {
        return TForm::UnpannedMinimum();
    }
    // The headings and OK whole, and two rows of the list between them.
    return { Button1->x() + Button1->width() + DesignedList.x(),
             DesignedClientHeight - DesignedList.height() + 2 * RowHeight };
}

void TfrmScores::LayOut(const QSize &size)
{
    if (Button1 == nullptr) {
        return;
    }
    // As designed at the designed size and larger; a smaller window gives the list the height
    // between the headings and OK, and the width inside the margins.
    sbNimilista->setGeometry(
        DesignedList.x(), DesignedList.y(), size.width() - 2 * DesignedList.x(),
        std::min(DesignedList.height(),
                 size.height() - (DesignedClientHeight - DesignedList.height())));
    Button1->move(Button1->x(), std::min(OkTop, size.height() - OkFromBottom));
}

int TfrmScores::RowCount() const
{
    return PlaceCount;
}

QRect TfrmScores::RowRect(int place) const
{
    return QRect(0, RowHeight * place, pbNimilista->width(), RowHeight);
}
