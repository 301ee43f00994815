#include "platform/accessibility.h"

#include "platform/form.h"
#include "platform/image_view.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <map>

namespace platform {

namespace {

AccessibilityRecorder &Recorder()
{
    static AccessibilityRecorder recorder;
    return recorder;
}

AnnouncementRecorder &SpokenRecorder()
{
    static AnnouncementRecorder recorder;
    return recorder;
}

// How long the last words keep the program answering after the screen reader read them.
constexpr int LastWordsGraceMs = 1000;

std::optional<bool> &ActiveForTests()
{
    static std::optional<bool> active;
    return active;
}

const char *const DialogProperty = "platformReadsAsDialog";

// Passes Qt's activation news on to the watch.
class ActivationObserver : public QAccessible::ActivationObserver
{
public:
    void accessibilityActiveChanged(bool active) override
    {
        emit AccessibilityWatch::Instance().ActiveChanged(active);
    }
};

// A form: a window, or a dialog once ReadAsDialog has marked it (whenever Qt made the interface).
class FormInterface : public QAccessibleWidget
{
public:
    explicit FormInterface(QWidget *form)
        : QAccessibleWidget(form, QAccessible::Window)
    { }

    QAccessible::Role role() const override
    {
        return widget()->property(DialogProperty).toBool() ? QAccessible::Dialog
                                                           : QAccessible::Window;
    }
};

// An image: a graphic, or a button with a press action when a click on it does something.
class ImageInterface : public QAccessibleWidget
{
public:
    explicit ImageInterface(TImage *image)
        : QAccessibleWidget(image, QAccessible::Graphic)
    { }

    QAccessible::Role role() const override
    {
        return Image()->IsPressable() ? QAccessible::Button : QAccessible::Graphic;
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Description && !Image()->Description().isEmpty()) {
            return Image()->Description();
        }
        return QAccessibleWidget::text(type);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (Image()->IsPressable()) {
            names.prepend(pressAction());
        }
        return names;
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction() && Image()->IsPressable()) {
            // Later, from the event loop, as Qt's own buttons do: the screen reader waits for
            // this call to return, and a click may open a modal box that waits for the player.
            QMetaObject::invokeMethod(Image(), &TImage::Press, Qt::QueuedConnection);
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    TImage *Image() const { return static_cast<TImage *>(widget()); }
};

// One row of a paint box's list: its text, read from the box's rows at every query.
class RowItem : public QAccessibleInterface
{
public:
    RowItem(TPaintBox *box, int row)
        : box_(box)
        , row_(row)
    { }

    bool isValid() const override
    {
        return box_ && box_->Rows() && row_ < box_->Rows()->RowCount();
    }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return box_ ? box_->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return box_ ? QAccessible::queryAccessibleInterface(box_.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }

    QString text(QAccessible::Text type) const override
    {
        if (type != QAccessible::Name || !isValid()) {
            return QString();
        }
        // The last row says so: the list goes no further.
        return row_ == box_->Rows()->RowCount() - 1
            ? box_->Rows()->RowText(row_) + QStringLiteral(" (viimeinen rivi)")
            : box_->Rows()->RowText(row_);
    }
    void setText(QAccessible::Text, const QString &) override { }

    QRect rect() const override
    {
        if (!isValid()) {
            return QRect();
        }
        const QRect inBox = box_->Rows()->RowRect(row_);
        return QRect(box_->mapToGlobal(inBox.topLeft()), inBox.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !box_ || !box_->isVisible();
        if (box_ && box_->focusPolicy() != Qt::NoFocus) {
            state.focusable = true;
            state.selectable = true;
            const bool current = box_->CurrentRow() == row_;
            state.selected = current;
            state.focused = current && box_->hasFocus();
        }
        return state;
    }

private:
    QPointer<TPaintBox> box_;
    int row_;
};

// A paint box with rows: a list of its rows. The row items are made when first asked for and
// live as long as the list.
class RowListInterface : public QAccessibleWidget
{
public:
    explicit RowListInterface(TPaintBox *box)
        : QAccessibleWidget(box, QAccessible::List)
    { }

    ~RowListInterface() override
    {
        for (const auto &[row, id] : items_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return Box()->Rows() ? Box()->Rows()->RowCount() : 0; }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        auto found = items_.find(index);
        if (found == items_.end()) {
            const QAccessible::Id id =
                QAccessible::registerAccessibleInterface(new RowItem(Box(), index));
            found = items_.emplace(index, id).first;
        }
        return QAccessible::accessibleInterface(found->second);
    }

    QAccessibleInterface *focusChild() const override
    {
        return Box()->hasFocus() ? child(Box()->CurrentRow()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *item) const override
    {
        for (const auto &[row, id] : items_) {
            if (QAccessible::accessibleInterface(id) == item) {
                return row;
            }
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint inBox = Box()->mapFromGlobal(QPoint(x, y));
        if (Box()->Rows() == nullptr) {
            return nullptr;
        }
        for (int row = 0; row < childCount(); ++row) {
            if (Box()->Rows()->RowRect(row).contains(inBox)) {
                return child(row);
            }
        }
        return nullptr;
    }

private:
    TPaintBox *Box() const { return static_cast<TPaintBox *>(widget()); }

    mutable std::map<int, QAccessible::Id> items_;
};

// An announcer: a notification whose name is the text to speak; reading the name marks the text
// read.
class AnnouncerInterface : public QAccessibleWidget
{
public:
    explicit AnnouncerInterface(Announcer *announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification)
    { }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name) {
            static_cast<Announcer *>(widget())->MarkRead();
        }
        return QAccessibleWidget::text(type);
    }
};

QAccessibleInterface *Factory(const QString &className, QObject *object)
{
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("platform::Announcer")) {
        return new AnnouncerInterface(static_cast<Announcer *>(widget));
    }
    if (widget->isWindow() && widget->inherits("platform::TForm")) {
        return new FormInterface(widget);
    }
    if (className == QLatin1String("platform::TImage")) {
        return new ImageInterface(static_cast<TImage *>(widget));
    }
    if (className == QLatin1String("platform::TPaintBox")) {
        // A list even before its rows are set: Qt keeps the first interface it was given.
        return new RowListInterface(static_cast<TPaintBox *>(widget));
    }
    return nullptr;
}

} // namespace

void InstallAccessibility()
{
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(Factory);
        AccessibilityWatch::Instance();
    }
}

QString ReadableText(const QString &text)
{
    static const QRegularExpression sum(QStringLiteral("(\\d)mk\\b"));
    static const QRegularExpression dots(QStringLiteral("\\s*\\.{2,}\\s*"));
    QString readable = text;
    readable.replace(sum, QStringLiteral("\\1 mk"));
    readable.replace(dots, QStringLiteral(" "));
    return readable.trimmed();
}

bool ScreenReaderActive()
{
    return ActiveForTests().value_or(QAccessible::isActive());
}

void SetScreenReaderActiveForTests(std::optional<bool> active)
{
    ActiveForTests() = active;
}

AccessibilityWatch &AccessibilityWatch::Instance()
{
    static AccessibilityWatch watch;
    return watch;
}

namespace {

// Tells a screen reader that has just started listening of the game window that is active, as
// its activation would have: the window and then the focus in it. Qt tells of an activation only
// once its bridge to the screen reader runs, which starts after the event loop does; the game's
// main window, shown at once, is often active by then, and the screen reader, never told, would
// say nothing of it.
void TellActiveWindow()
{
    QWidget *window = QApplication::activeWindow();
    if (window == nullptr || !window->inherits("platform::TForm")) {
        return;
    }
    if (Recorder()) {
        Recorder()(window, QAccessible::StateChanged, -1);
    }
    if (QAccessible::isActive()) {
        QAccessible::State active;
        active.active = true;
        QAccessibleStateChangeEvent event(window, active);
        QAccessible::updateAccessibility(&event);
    }
    QWidget *focused = QApplication::focusWidget();
    if (focused != nullptr && focused->window() == window) {
        NotifyAccessibility(focused, QAccessible::Focus);
    }
}

} // namespace

AccessibilityWatch::AccessibilityWatch()
{
    static ActivationObserver observer;
    QAccessible::installActivationObserver(&observer);
    // After the bridge has finished starting, which it does after telling of its activity.
    connect(this, &AccessibilityWatch::ActiveChanged, this, [](bool active) {
        if (active) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), TellActiveWindow,
                                      Qt::QueuedConnection);
        }
    });
}

void ReadAsDialog(QWidget *form, const QString &heading)
{
    form->setProperty(DialogProperty, true);
    form->setAccessibleDescription(heading);
}

Announcer::Announcer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("announcer"));
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void Announcer::Say(const QString &text)
{
    if (SpokenRecorder()) {
        SpokenRecorder()(text);
    }
    if (!ScreenReaderActive()) {
        return;
    }
    // Orca speaks a notification when it becomes showing: hide it, give it the text, show it.
    hide();
    setAccessibleName(text);
    show();
    // Not read yet, whatever Qt itself asked while the text changed.
    read_ = false;
}

void Announcer::SayLast(const QString &text, int timeoutMs)
{
    if (!ScreenReaderActive()) {
        Say(text);
        return;
    }
    // The screen reader asks for the text over the accessibility bus, which this thread serves:
    // events are handled, but no input, until the condition holds or the time is up.
    const auto serveUntil = [](const std::function<bool()> &done, int ms) {
        QEventLoop loop;
        QTimer check;
        connect(&check, &QTimer::timeout, &loop, [&] {
            if (done()) {
                loop.quit();
            }
        });
        check.start(20);
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        if (!done()) {
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    };
    // A window that a closing message box gives back the activation to is read when the
    // activation arrives, which would cut the text off: let it come first.
    QWidget *owner = window();
    serveUntil([owner] { return owner->isActiveWindow(); }, timeoutMs / 3);
    Say(text);
    serveUntil([this] { return read_; }, timeoutMs);
    // The text is asked for first; the screen reader then asks for more of the notification
    // (its role, its states) before it speaks, and drops what it cannot ask.
    serveUntil([] { return false; }, LastWordsGraceMs);
}

AnnouncementRecorder SetAnnouncementRecorder(AnnouncementRecorder recorder)
{
    AnnouncementRecorder previous = std::move(SpokenRecorder());
    SpokenRecorder() = std::move(recorder);
    return previous;
}

void NotifyAccessibility(QObject *object, QAccessible::Event change, int child)
{
    if (Recorder()) {
        Recorder()(object, change, child);
    }
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent event(object, change);
    if (child >= 0) {
        event.setChild(child);
    }
    QAccessible::updateAccessibility(&event);
}

AccessibilityRecorder SetAccessibilityRecorder(AccessibilityRecorder recorder)
{
    AccessibilityRecorder previous = std::move(Recorder());
    Recorder() = std::move(recorder);
    return previous;
}

} // namespace platform
