// Every text of every window shows whole, whatever fonts stand in for the designed ones: run with
// the system's fonts and, through FONTCONFIG_FILE, without the Liberation fonts, at scale factors
// 1, 1.5 and 2. KIMALLUS_EXPECT_SANS names the family that the form font must resolve to, so that
// a run meant for the fallback fonts cannot pass with the usual ones.
#include "support/game_fixture.h"

#include "help/help_window.h"
#include "platform/fonts.h"
#include "scores/name_entry_window.h"
#include "scores/scores_window.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>

#include <string>
#include <vector>

namespace {

using EveryText = GameFixture;

// Why the text of control would not show whole in window, or nothing when it does: its text
// needs more room than the control has, or the control reaches past the window's client area.
std::string Clipping(const QWidget *window, const QWidget *control, const QString &text,
                     QSize padding)
{
    const QFontMetrics metrics(control->font());
    // The advance of every line, and the ink of each line where it reaches further.
    QSize needed = metrics.size(0, text);
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        needed.setWidth(std::max(needed.width(), metrics.boundingRect(line).right() + 1));
    }
    const QSize room = control->contentsRect().size() - padding;
    const QRect inWindow(control->mapTo(window, QPoint(0, 0)), control->size());
    std::string fault;
    if (needed.width() > room.width() || needed.height() > room.height()) {
        fault = "needs " + std::to_string(needed.width()) + "x" + std::to_string(needed.height())
            + ", has " + std::to_string(room.width()) + "x" + std::to_string(room.height());
    } else if (!window->rect().contains(inWindow)) {
        fault = "reaches past the window's " + std::to_string(window->width()) + "x"
            + std::to_string(window->height());
    }
    return fault.empty() ? fault : text.toStdString() + ": " + fault;
}

TEST_F(EveryText, ShowsWholeInItsWindow)
{
    if (const QByteArray family = qgetenv("KIMALLUS_EXPECT_SANS"); !family.isEmpty()) {
        ASSERT_EQ(QFontInfo(platform::FormFont()).family().toStdString(), family.toStdString())
            << "the fonts of this run are not the ones it is meant for";
    }
    frmKysynimi->EntryPoints = 350000;
    frmKysynimi->EntryPlace = 0;
    const std::vector<platform::TForm *> windows = { frmHelmala, frmOhje, frmScores, frmKysynimi };
    int texts = 0;
    for (platform::TForm *window : windows) {
        window->Show();
        const std::string caption = window->windowTitle().toStdString();
        for (const QLabel *label : window->findChildren<QLabel *>()) {
            ++texts;
            EXPECT_EQ(Clipping(window, label, label->text(), {}), "") << caption;
        }
        for (const QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            if (button->text().isEmpty()) {
                continue;
            }
            ++texts;
            // A button keeps the style's margin on either side of its caption.
            const int margin =
                button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
            EXPECT_EQ(Clipping(window, button, button->text(), QSize(2 * margin, 0)), "")
                << caption;
        }
    }
    EXPECT_GT(texts, 10) << "the windows' texts were not found";
}

} // namespace
