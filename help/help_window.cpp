#include "help/help_window.h"

#include "art/art.h"
#include "geometry/prize_distribution.h"
#include "platform/widgets.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QStringList>

#include <algorithm>

namespace {

// The designed client area, the band below the picture that holds OK, and OK's distance from the
// client area's bottom edge.
constexpr QSize DesignedClient(416, 546);
constexpr int OkBand = 52;
constexpr int OkTop = 504;
constexpr int OkFromBottom = DesignedClient.height() - OkTop;

// A number with its thousands set apart by spaces, as the page prints it.
QString Grouped(std::int32_t number)
{
    QString digits = QString::number(number);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) {
        digits.insert(at, QLatin1Char(' '));
    }
    return digits;
}

// The page's prize distribution, in words.
QString DistributionText()
{
    QStringList rows;
    for (const PrintedPrize &row : PrizeDistribution) {
        const QString prize = row.prize == TopPrize ? QStringLiteral("päävoitto")
                                                    : Grouped(row.prize) + QStringLiteral(" mk");
        rows << QStringLiteral("%1 %2 kpl").arg(prize, Grouped(row.tickets));
    }
    return QStringLiteral("Voittojakauma, voitot %1 arvassa: %2; yhteensä %3 voittoa. ")
        .arg(Grouped(PrintRun), rows.join(QStringLiteral(", ")), Grouped(PrintedWinners));
}

// The rules picture as text, for screen readers: what the Finnish half of the page says, one
// line at a time.
const QStringList &RulesLines()
{
    static const QStringList lines = {
        QStringLiteral("KIMALLUS®, raha-arpa."),
        QStringLiteral("Raaputa merkkien alta esiin kolme samanlaista symbolia."),
        QStringLiteral("Voittosi näet alla olevasta taulukosta."),
        QStringLiteral("Voittotaulukko: kolme Kimallus-tunnusta: päävoitto, 350 000 mk."),
        QStringLiteral("Kolme symbolia 100.000: 100 000 mk."),
        QStringLiteral("Kolme symbolia 10.000: 10 000 mk."),
        QStringLiteral("Kolme symbolia 1.000: 1000 mk."),
        QStringLiteral("Kolme symbolia 200: 200 mk."),
        QStringLiteral("Kolme symbolia 100: 100 mk."),
        QStringLiteral("Kolme symbolia 50: 50 mk."),
        QStringLiteral("Kolme symbolia 30: 30 mk."),
        QStringLiteral("Kolme symbolia 20: 20 mk."),
        QStringLiteral("Kolme samaa ja TUPLA-symboli: tuplavoitto."),
        DistributionText().trimmed(),
        QStringLiteral("Päävoitosta 350 000 mk maksetaan 50 000 mk heti ja loput 60 "
                       "kuukausierässä à 5 000 mk."),
        QStringLiteral("Enintään 1000 mk:n voitot maksetaan arpojen myyntipaikoissa, suuremmat "
                       "pankeissa arpaa vastaan."),
        QStringLiteral("Neuvonta: puh. 0800 000 000 (esimerkkinumero)."),
        QStringLiteral("Sivulla on samat ohjeet myös ruotsiksi."),
    };
    return lines;
}

} // namespace

TfrmOhje::TfrmOhje(QWidget *parent)
    : TForm(parent)
{
    setWindowTitle(QStringLiteral("Peliohjeet"));
    SetDesignedGeometry(179, 17, 424, 573);

    // The picture fills the client area but is drawn unscaled at its top-left corner; disabled,
    // it takes no mouse input. It lies on a page in a scroll area that shows nothing of its own:
    // no frame and no focus; its background is the window's.
    sbOhje = new QScrollArea(this);
    sbOhje->setObjectName(QStringLiteral("sbOhje"));
    sbOhje->setFrameShape(QFrame::NoFrame);
    sbOhje->setFocusPolicy(Qt::NoFocus);
    sbOhje->setWidgetResizable(true);
    auto *page = new QWidget;
    auto *layers = new QGridLayout(page);
    layers->setContentsMargins(0, 0, 0, 0);
    Image1 = new platform::TImage(page);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Shown from the program itself, in its 8-bit palette form: nothing is read until it is
    // first drawn.
    Image1->SetPicture(platform::ToImage(art::RulesPicture()));
    Image1->setMinimumSize(Image1->Picture().size());
    Image1->setEnabled(false);
    Image1->setFocusPolicy(Qt::NoFocus);
    Image1->setAccessibleName(QStringLiteral("Peliohjeet"));
    Image1->SetDescription(RulesLines().join(QLatin1Char(' ')));
    layers->addWidget(Image1, 0, 0);

    // The same lines as rows over the picture, painted by nobody: while a screen reader
    // listens, Tab reaches them and the arrow keys read them one by one. They lie over the
    // picture on the page, not in it, so that they are not disabled with it.
    pbOhjeet = new platform::TPaintBox(page);
    pbOhjeet->setObjectName(QStringLiteral("pbOhjeet"));
    pbOhjeet->setGeometry(Image1->Picture().rect());
    pbOhjeet->setAttribute(Qt::WA_TransparentForMouseEvents);
    pbOhjeet->setAccessibleName(QStringLiteral("Säännöt rivi riviltä"));
    pbOhjeet->SetRows(this);
    sbOhje->setWidget(page);
    page->setGeometry(rect());
    Image1->setGeometry(rect());
    platform::ReadAsDialog(this, QStringLiteral("Kimallus-raha-arvan säännöt"));

    btnOK = platform::CreateButton(this, QStringLiteral("btnOK"), QStringLiteral("OK"),
                                   QRect(128, 504, 161, 33));
    connect(btnOK, &QPushButton::clicked, this, &TfrmOhje::btnOKClick);
    setTabOrder(btnOK, pbOhjeet);
    btnOK->setFocus();
}

int TfrmOhje::RowCount() const
{
    return static_cast<int>(RulesLines().size());
}

QString TfrmOhje::RowText(int row) const
{
    return QStringLiteral("%1 / %2: %3").arg(row + 1).arg(RowCount()).arg(RulesLines()[row]);
}

QRect TfrmOhje::RowRect(int row) const
{
    // Bands of the picture's height, one for each line, top to bottom.
    const int height = pbOhjeet->height();
    const int top = height * row / RowCount();
    return QRect(0, top, pbOhjeet->width(), height * (row + 1) / RowCount() - top);
}

void TfrmOhje::btnOKClick()
{
    Hide();
}

void TfrmOhje::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btnOKClick();
        return;
    }
    TForm::keyPressEvent(event);
}

QSize TfrmOhje::UnpannedMinimum() const
{
    if (btnOK == nullptr) {
        return TForm::UnpannedMinimum();
    }
    // OK whole in its band, and a strip of the picture above it.
    return { btnOK->x() + btnOK->width(), OkBand * 3 };
}

void TfrmOhje::LayOut(const QSize &size)
{
    // At the designed size or larger the picture's area is the whole client area, as designed;
    // a smaller window keeps the band below it for OK.
    if (btnOK == nullptr) {
        return;
    }
    const bool smaller =
        size.height() < DesignedClient.height() || size.width() < DesignedClient.width();
    sbOhje->setGeometry(0, 0, size.width(), smaller ? size.height() - OkBand : size.height());
    btnOK->move(btnOK->x(), std::min(OkTop, size.height() - OkFromBottom));
}
