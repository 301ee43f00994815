#include "platform/form.h"

#include "platform/accessibility.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

// Keeps the keyboard with its form, as ShowAndKeepKeyboard says; deletes itself when done.
class KeyboardClaim : public QObject
{
public:
    explicit KeyboardClaim(TForm *form)
        : QObject(form)
        , form_(form)
    {
        setObjectName(QStringLiteral("KeyboardClaim"));
        QCoreApplication::instance()->installEventFilter(this);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &KeyboardClaim::FocusMoved);
        held_.setSingleShot(true);
        held_.setInterval(HeldFor);
        connect(&held_, &QTimer::timeout, this, &KeyboardClaim::End);
        if (QGuiApplication::focusWindow() == form_->windowHandle()) {
            held_.start();
        }
        // A window that the window system never lets have the keyboard stops asking.
        giveUp_.setSingleShot(true);
        giveUp_.setInterval(GiveUpAfter);
        connect(&giveUp_, &QTimer::timeout, this, &KeyboardClaim::End);
        giveUp_.start();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            // The player has acted: from now on the window system's choice is the player's.
            End();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The stray activations come from the showing itself: the toolkit's own late activation of
    // the window under a closed message box, a window manager's focus falling back to that
    // window. Both come before the window has kept the keyboard for a moment; what comes after
    // that is the player's doing (a click on another window's frame, which the game never sees),
    // and stands.
    static constexpr int HeldFor = 750;
    static constexpr int GiveUpAfter = 5000;

    void FocusMoved(QWindow *focus)
    {
        if (!form_->isVisible()) {
            End();
        } else if (focus == form_->windowHandle()) {
            held_.start();
        } else {
            held_.stop();
            if (focus != nullptr) {
                form_->raise();
                form_->activateWindow();
            }
        }
    }

    void End()
    {
        held_.stop();
        giveUp_.stop();
        setObjectName(QString());
        QCoreApplication::instance()->removeEventFilter(this);
        disconnect(qGuiApp, nullptr, this, nullptr);
        deleteLater();
    }

    TForm *form_;
    QTimer held_;
    QTimer giveUp_;
};

// How thick a scroll bar is drawn in the windows' pixels, measured once. The style's own metric,
// asked without a bar, is scaled for the screen's pixels, not the windows'.
int ScrollBarThickness()
{
    static const int thickness = QScrollBar(Qt::Vertical).sizeHint().width();
    return thickness;
}

} // namespace

TForm::TForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    InstallAccessibility();
    setFont(FormFont());
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setAttribute(Qt::WA_DeleteOnClose, false);

    // A screen that changes its size (or its panels) refits the windows that are open; the others
    // fit when they show.
    const auto follow = [this](QScreen *screen) {
        connect(screen, &QScreen::availableGeometryChanged, this, [this] {
            if (isVisible()) {
                FitToScreen();
            }
        });
    };
    for (QScreen *screen : QGuiApplication::screens()) {
        follow(screen);
    }
    connect(qGuiApp, &QGuiApplication::screenAdded, this, follow);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { PanIntoView(now); });
}

TForm::~TForm()
{
    // The focus moves on while the window's widgets go, after this part of the window is gone:
    // none of its handlers may run then.
    disconnect(qApp, nullptr, this, nullptr);
    for (QScreen *screen : QGuiApplication::screens()) {
        disconnect(screen, nullptr, this, nullptr);
    }
}

void TForm::Show()
{
    if (isHidden()) {
        OnShow();
        FitToScreen();
        show();
    } else if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
}

void TForm::ShowAndKeepKeyboard()
{
    Show();
    if (findChild<KeyboardClaim *>(QStringLiteral("KeyboardClaim"), Qt::FindDirectChildrenOnly)
        == nullptr) {
        new KeyboardClaim(this);
    }
}

void TForm::Hide()
{
    hide();
}

void TForm::Close()
{
    close();
}

QPoint PlaceOnArea(const QRect &frame, const QRect &area)
{
    if (frame.width() > area.width() || frame.height() > area.height()) {
        return area.topLeft();
    }
    QRect placed = frame;
    if (placed.left() < area.left()) {
        placed.moveLeft(area.left());
    } else if (placed.right() > area.right()) {
        placed.moveRight(area.right());
    }
    if (placed.top() < area.top()) {
        placed.moveTop(area.top());
    } else if (placed.bottom() > area.bottom()) {
        placed.moveBottom(area.bottom());
    }
    return placed.topLeft();
}

FramePlace FitOnArea(const QPoint &corner, const QSize &margins, const QSize &wanted,
                     const QRect &area, int scrollBar)
{
    const QSize room = area.size() - margins;
    const bool heightCut = wanted.height() > room.height();
    const bool widthCut = wanted.width() > room.width();
    const QSize client(
        std::max(std::min(wanted.width() + (heightCut ? scrollBar : 0), room.width()), 1),
        std::max(std::min(wanted.height() + (widthCut ? scrollBar : 0), room.height()), 1));
    return { PlaceOnArea(QRect(corner, client + margins), area), client };
}

void TForm::SetDesignedGeometry(int left, int top, int outerWidth, int outerHeight)
{
    designedClient_ = QSize(outerWidth - DesignedFrameWidth, outerHeight - DesignedFrameHeight);
    resize(designedClient_);
    // For a top-level window, move() places the outer frame.
    move(left, top);
    FitToScreen();
}

QSize TForm::FrameMargins() const
{
    // The frame is not known before the window shows; the designed one stands in for it, and
    // for a smaller one.
    const QSize known = frameGeometry().size() - size();
    return known.expandedTo(QSize(DesignedFrameWidth, DesignedFrameHeight));
}

void TForm::FitToScreen()
{
    QSize margins = FrameMargins();
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // There the compositor places the window, and one (sway) centres a window by its client
        // area and draws the title bar above it: with a title bar's height free below as well,
        // the title bar stays on the screen.
        margins.rheight() += DesignedFrameHeight;
    }
    // The screen that the window stands on, or, before it shows, the one under it.
    const QScreen *on = screen();
    if (on == nullptr) {
        return;
    }
    QSize wanted = shrunkFrom_.isValid() ? shrunkFrom_ : size();
    if (!testAttribute(Qt::WA_WState_ExplicitShowHide)) {
        // Before its first showing the window grows to hold what its components need; later
        // the size that the player gave it stands.
        wanted = wanted.expandedTo(ContentSize());
    }
    const FramePlace place =
        FitOnArea(pos(), margins, wanted, on->availableGeometry(), ScrollBarThickness());
    fitting_ = true;
    resize(place.client);
    move(place.corner);
    fitting_ = false;
    shrunkFrom_ = place.client == wanted ? QSize() : wanted;
    fittedClient_ = place.client;
    fittedMargins_ = margins;
}

QSize TForm::ContentSize() const
{
    QSize content = designedClient_;
    // Labels grow to hold their text (a wider font than the designed one); other components
    // keep their designed size or follow the window's.
    for (const QLabel *label : findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        const QRect designed = label->geometry().translated(offset_);
        if (designed.x() + designed.width() > content.width()) {
            content.setWidth(designed.x() * 2 + designed.width());
        }
    }
    return content;
}

void TForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Someone else's size (the player's) is the one to keep from now on.
    if (!fitting_ && isVisible() && event->size() != fittedClient_) {
        shrunkFrom_ = QSize();
    }
    ArrangeContent();
}

bool TForm::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // The window manager's frame is known once the window has shown: where it is larger than
    // the fit assumed, the window fits again.
    if (event->type() == QEvent::Move && isVisible() && !fitting_) {
        const QSize margins = frameGeometry().size() - size();
        if (margins.width() > fittedMargins_.width()
            || margins.height() > fittedMargins_.height()) {
            FitToScreen();
        }
    }
    return handled;
}

QScrollBar *TForm::PanBar(Qt::Orientation orientation)
{
    QScrollBar *&bar = orientation == Qt::Horizontal ? horizontal_ : vertical_;
    if (bar == nullptr) {
        // Made only when first needed, so that a window that fits has no more components.
        bar = new QScrollBar(orientation, this);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setObjectName(orientation == Qt::Horizontal ? QStringLiteral("PanHorizontal")
                                                         : QStringLiteral("PanVertical"));
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            PanTo(QPoint(horizontal_ != nullptr ? horizontal_->value() : 0,
                         vertical_ != nullptr ? vertical_->value() : 0));
        });
    }
    return bar;
}

void TForm::ArrangeContent()
{
    const QPoint kept = offset_;
    PanTo(QPoint());
    const QSize minimum = UnpannedMinimum();
    const int extent = ScrollBarThickness();
    bool panAcross = width() < minimum.width();
    bool panDown = height() < minimum.height();
    panDown = panDown || (panAcross && height() - extent < minimum.height());
    panAcross = panAcross || (panDown && width() - extent < minimum.width());
    const QSize view(width() - (panDown ? extent : 0), height() - (panAcross ? extent : 0));
    LayOut(view.expandedTo(minimum));

    const auto setUp = [&](Qt::Orientation orientation, bool needed, int range, int page,
                           const QRect &place) {
        if (!needed) {
            if (QScrollBar *bar = orientation == Qt::Horizontal ? horizontal_ : vertical_) {
                bar->hide();
                bar->setValue(0);
            }
            return;
        }
        QScrollBar *bar = PanBar(orientation);
        bar->setRange(0, range);
        bar->setPageStep(page);
        bar->setSingleStep(20);
        bar->setGeometry(place);
        bar->raise();
        bar->show();
    };
    setUp(Qt::Vertical, panDown, minimum.height() - view.height(), view.height(),
          QRect(view.width(), 0, extent, view.height()));
    setUp(Qt::Horizontal, panAcross, minimum.width() - view.width(), view.width(),
          QRect(0, view.height(), view.width(), extent));
    const QPoint offset(
        horizontal_ != nullptr && panAcross ? std::min(kept.x(), horizontal_->maximum()) : 0,
        vertical_ != nullptr && panDown ? std::min(kept.y(), vertical_->maximum()) : 0);
    if (horizontal_ != nullptr && panAcross) {
        horizontal_->setValue(offset.x());
    }
    if (vertical_ != nullptr && panDown) {
        vertical_->setValue(offset.y());
    }
    PanTo(offset);
}

void TForm::PanTo(const QPoint &offset)
{
    const QPoint delta = offset - offset_;
    if (delta.isNull()) {
        return;
    }
    offset_ = offset;
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child != horizontal_ && child != vertical_ && !child->isWindow()) {
            child->move(child->pos() - delta);
        }
    }
}

void TForm::PanIntoView(QWidget *focused)
{
    if (focused == nullptr || focused->window() != this) {
        return;
    }
    const bool panDown = vertical_ != nullptr && vertical_->isVisible();
    const bool panAcross = horizontal_ != nullptr && horizontal_->isVisible();
    if (!panDown && !panAcross) {
        return;
    }
    const QRect view(0, 0, panDown ? vertical_->x() : width(),
                     panAcross ? horizontal_->y() : height());
    const QRect shown(focused->mapTo(this, QPoint(0, 0)), focused->size());
    const auto scrollBy = [](QScrollBar *bar, int start, int end, int viewEnd) {
        if (end > viewEnd) {
            bar->setValue(bar->value() + std::min(end - viewEnd, start));
        } else if (start < 0) {
            bar->setValue(bar->value() + start);
        }
    };
    if (panDown) {
        scrollBy(vertical_, shown.top(), shown.bottom() + 1, view.height());
    }
    if (panAcross) {
        scrollBy(horizontal_, shown.left(), shown.right() + 1, view.width());
    }
}

void TForm::wheelEvent(QWheelEvent *event)
{
    QScrollBar *bar = vertical_ != nullptr && vertical_->isVisible() ? vertical_ : horizontal_;
    if (bar != nullptr && bar->isVisible()) {
        QCoreApplication::sendEvent(bar, event);
        return;
    }
    QWidget::wheelEvent(event);
}

} // namespace platform
