// The list window and the name-entry window, driven through their widgets on the offscreen
// platform.
#include "platform/accessibility.h"
#include "platform/message_box.h"
#include "scores/name_entry_window.h"
#include "scores/scores_window.h"
#include "scores/table_rules.h"
#include "table_test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using namespace std::string_literals;

// The columns of image, between top and bottom, that hold a dark pixel.
std::vector<int> InkColumns(const QImage &image, int top, int bottom)
{
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                columns.push_back(x);
                break;
            }
        }
    }
    return columns;
}

class ListWindow : public ::testing::Test
{
protected:
    QImage Paint() { return scores_.pbNimilista->grab().toImage(); }
    // The ink columns of a sum as the list writes it, drawn alone on the window's background
    // with its start at x 0.
    std::vector<int> SumInk(std::int32_t sum)
    {
        QFont font = scores_.pbNimilista->font();
        font.setPixelSize(19);
        QImage reference(800, 40, QImage::Format_RGB32);
        reference.fill(scores_.palette().color(QPalette::Button));
        {
            QPainter painter(&reference);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(100, 30, QString::fromStdString(SumText(sum)));
        }
        std::vector<int> ink = InkColumns(reference, 0, 40);
        for (int &x : ink) {
            x -= 100;
        }
        return ink;
    }
    std::vector<int> Row(const QImage &image, int place)
    {
        return InkColumns(image, 30 * place, 30 * place + 30);
    }

    HighscoreTable table_ = NumberedTable({ 90, 80, 70, 60, 50, 40, 30, 20, 10, 0 });
    TfrmScores scores_ { table_ };
};

// A window smaller than designed (on a small screen) scrolls the list, all ten rows within
// reach, between the headings and OK, which stays whole; it is a scroll bar wider than the list,
// so that the list needs no scrolling across.
TEST_F(ListWindow, ASmallWindowScrollsTheListAboveOk)
{
    scores_.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scores_));
    QScrollBar *down = scores_.sbNimilista->verticalScrollBar();
    EXPECT_FALSE(down->isVisible()) << "the designed window scrolls";

    scores_.resize(416 + down->sizeHint().width(), 250);
    EXPECT_EQ(scores_.Button1->geometry(), QRect(120, 250 - 40, 193, 33));
    EXPECT_EQ(scores_.sbNimilista->geometry().top(), 56);
    EXPECT_LE(scores_.sbNimilista->geometry().bottom(), 250 - 40 - 1) << "the list runs under OK";
    EXPECT_TRUE(QTest::qWaitFor([&] { return down->isVisible(); }));
    EXPECT_EQ(down->maximum(), 300 - scores_.sbNimilista->viewport()->height())
        << "the last rows are out of reach";
    EXPECT_FALSE(scores_.sbNimilista->horizontalScrollBar()->isVisible());

    // The row that a screen reader's keys reach is scrolled into view, whole.
    emit platform::AccessibilityWatch::Instance().ActiveChanged(true);
    auto inView = [&](int place) {
        const QRect row(
            scores_.pbNimilista->mapTo(scores_.sbNimilista->viewport(), QPoint(0, 30 * place)),
            QSize(scores_.pbNimilista->width(), 30));
        return scores_.sbNimilista->viewport()->rect().contains(row);
    };
    scores_.pbNimilista->setFocus();
    QTest::keyClick(scores_.pbNimilista, Qt::Key_End);
    EXPECT_TRUE(inView(9)) << "the last row is out of view";
    QTest::keyClick(scores_.pbNimilista, Qt::Key_Home);
    EXPECT_TRUE(inView(0)) << "the first row is out of view";
    emit platform::AccessibilityWatch::Instance().ActiveChanged(false);
}

TEST_F(ListWindow, PaintsEveryPlaceFromTheTableAtEachPaint)
{
    const QImage first = Paint();
    for (int place = 0; place < PlaceCount; ++place) {
        SCOPED_TRACE(place);
        const std::vector<int> ink = Row(first, place);
        ASSERT_FALSE(ink.empty());
        EXPECT_LT(ink.front(), 4) << "the name starts at x 0";
        EXPECT_TRUE(std::any_of(ink.begin(), ink.end(), [](int x) { return x >= 320; }));
        EXPECT_TRUE(std::none_of(ink.begin(), ink.end(), [](int x) { return x > 300 && x < 320; }));
    }

    table_.HighscoreNames[3] = Buffer("");
    table_.HighscorePoints[3] = 350000;
    const QImage second = Paint();
    const std::vector<int> ink = Row(second, 3);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.front(), 300) << "an empty name leaves the row's left blank";
    EXPECT_NE(Row(second, 3), Row(first, 3)) << "the new sum is painted";
}

TEST_F(ListWindow, WideSumsShowWholeAndLongNamesNeverCoverThem)
{
    const std::int32_t sums[] = { -2147483647 - 1, 350000, -5 };
    for (int place = 0; place < PlaceCount; ++place) {
        table_.HighscoreNames[place] = Buffer("WWWWWWWWWWWWWWWWWWW");
        table_.HighscorePoints[place] = sums[place % 3];
    }
    const QImage withNames = Paint();
    for (NameBuffer &name : table_.HighscoreNames) {
        name = Buffer("");
    }
    const QImage sumsAlone = Paint();

    for (int place = 0; place < 3; ++place) {
        SCOPED_TRACE(place);
        const std::vector<int> whole = SumInk(sums[place]);
        const std::vector<int> shown = Row(sumsAlone, place);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back() - shown.front(), whole.back() - whole.front()) << "nothing clipped";
        EXPECT_LT(shown.back(), scores_.pbNimilista->width());

        // With the long name, every pixel from a little before the sum on is the sum's alone.
        const QRect sumArea(shown.front() - 3, 30 * place, 400, 30);
        EXPECT_EQ(withNames.copy(sumArea), sumsAlone.copy(sumArea));
        EXPECT_LT(Row(withNames, place).front(), 4) << "the name is still drawn";
    }
}

// A sum starts at x 320 unless its ink would end outside the box there; then it alone moves
// left, and only as far as it must: the other rows keep their sums at 320.
TEST_F(ListWindow, ASumMovesLeftOnlyWhenItWouldBeCutAndOnlyAsFarAsItMust)
{
    table_.HighscorePoints = { 350000, 99999, 10000, 1000, 100, 50, 20, 0, -1, -99999 };
    for (NameBuffer &name : table_.HighscoreNames) {
        name = Buffer("");
    }
    const QImage shown = Paint();
    const int width = scores_.pbNimilista->width();
    for (int place = 0; place < PlaceCount; ++place) {
        SCOPED_TRACE(place);
        const std::vector<int> ink = SumInk(table_.HighscorePoints[place]);
        const std::vector<int> row = Row(shown, place);
        ASSERT_EQ(row.size(), ink.size()) << "the whole sum shows";
        if (320 + ink.back() < width) {
            EXPECT_EQ(row.front(), 320 + ink.front()) << "at the designed place";
        } else {
            EXPECT_LT(row.back(), width);
            // Its last dark column may stand a pixel or two before its faint antialiased edge.
            EXPECT_GE(row.back(), width - 3) << "moved further than it must";
        }
    }
    ASSERT_GE(320 + SumInk(350000).back(), width) << "350000mk must be too wide for this test";
}

// A name too long for its column ends with a whole character: its ink is exactly that of the
// longest start of it that fits before the sum column, never a character cut through.
TEST_F(ListWindow, ALongNameIsCutAfterAWholeCharacter)
{
    const QString name = QStringLiteral("WWWWWWWWWWWWWWWWWWW");
    for (int place = 0; place < PlaceCount; ++place) {
        table_.HighscoreNames[place] = Buffer(name.toStdString());
        table_.HighscorePoints[place] = -2147483647 - 1;
    }
    const QImage shown = Paint();
    QFont font = scores_.pbNimilista->font();
    font.setPixelSize(19);
    const auto inkOf = [&font](const QString &text) {
        QImage image(800, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(0, 30, text);
        painter.end();
        return InkColumns(image, 0, 40);
    };
    const std::vector<int> sumInk = inkOf(QStringLiteral("-2147483648mk"));
    const std::vector<int> row = Row(shown, 0);
    const int sumLeft = row.back() - (sumInk.back() - sumInk.front());
    std::vector<int> nameInk;
    std::copy_if(row.begin(), row.end(), std::back_inserter(nameInk),
                 [sumLeft](int x) { return x < sumLeft - 3; });
    ASSERT_FALSE(nameInk.empty());
    std::optional<qsizetype> fits;
    for (qsizetype length = name.size(); length > 0 && !fits; --length) {
        const std::vector<int> ink = inkOf(name.left(length));
        if (ink.back() < sumLeft - TfrmScores::NameGap) {
            fits = length;
            EXPECT_EQ(nameInk, ink) << "the first " << length << " characters, whole";
        }
    }
    ASSERT_TRUE(fits.has_value());
    EXPECT_LT(*fits, name.size()) << "the name must be too long for this test";
}

// Screen readers read the ten rows as a list: each row its place among the ten, its name as
// shown and its sum with a space before "mk", as the table is at the time they ask.
TEST_F(ListWindow, TheRowsAreReadableAsText)
{
    table_.HighscoreNames[3] = Buffer("");
    table_.HighscorePoints[3] = 350000;
    table_.HighscoreNames[4] = Buffer("J\xF6r\xF6");
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(scores_.pbNimilista);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), PlaceCount);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), QStringLiteral("1 / 10: name0, 90 mk"));
    EXPECT_EQ(list->child(3)->text(QAccessible::Name), QStringLiteral("4 / 10: 350000 mk"));
    EXPECT_EQ(list->child(4)->text(QAccessible::Name), QStringLiteral("5 / 10: Jörö, 50 mk"));
    EXPECT_EQ(list->child(9)->text(QAccessible::Name),
              QStringLiteral("10 / 10: name9, 0 mk (viimeinen rivi)"));
    table_.HighscorePoints[9] = -5;
    EXPECT_EQ(list->child(9)->text(QAccessible::Name),
              QStringLiteral("10 / 10: name9, -5 mk (viimeinen rivi)"));
}

// OK and Escape hide the window; every showing starts with the focus on OK.
TEST_F(ListWindow, OkAndEscapeHideTheWindow)
{
    scores_.Show();
    ASSERT_TRUE(scores_.isVisible());
    QTest::mouseClick(scores_.Button1, Qt::LeftButton);
    EXPECT_FALSE(scores_.isVisible());

    emit platform::AccessibilityWatch::Instance().ActiveChanged(true);
    for (QWidget *focused :
         { static_cast<QWidget *>(scores_.Button1), static_cast<QWidget *>(scores_.pbNimilista) }) {
        scores_.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&scores_));
        EXPECT_EQ(QApplication::focusWidget(), scores_.Button1);
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_A);
        EXPECT_TRUE(scores_.isVisible()) << "a key other than Escape";
        QTest::keyClick(focused, Qt::Key_Escape);
        EXPECT_FALSE(scores_.isVisible()) << focused->objectName().toStdString();
    }
    emit platform::AccessibilityWatch::Instance().ActiveChanged(false);
}

class NameEntryWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::SetBoxRecorder(
            [this](platform::BoxKind, const QString &text) { messages_.push_back(text); });
        table_.HighscorePoints[4] = 350000;
        entry_.EntryPlace = 4;
        entry_.EntryPoints = 350000;
    }
    void TearDown() override { platform::SetBoxRecorder({}); }

    void ShowAndActivate()
    {
        entry_.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&entry_));
    }

    QStringList messages_;
    HighscoreTable table_ = NumberedTable({ 90, 80, 70, 60, 50, 40, 30, 20, 10, 0 });
    TfrmScores scores_ { table_ };
    TfrmKysynimi entry_ { table_, scores_ };
};

TEST_F(NameEntryWindow, ShowingPreparesTheBoxesAndOkStoresTheDefaultName)
{
    ShowAndActivate();
    EXPECT_EQ(entry_.edName->text(), QStringLiteral("[nimetön]"));
    EXPECT_EQ(entry_.edPoint->text(), QStringLiteral("350000mk"));

    const NameBuffer before = table_.HighscoreNames[4];
    QTest::mouseClick(entry_.btnOK, Qt::LeftButton);
    NameBuffer expected = before;
    WriteName(expected, "[nimet\xF6n]");
    EXPECT_EQ(table_.HighscoreNames[4], expected) << "Windows-1252, the bytes after it kept";
    EXPECT_TRUE(scores_.isVisible());
    EXPECT_FALSE(entry_.isVisible());
    EXPECT_TRUE(messages_.isEmpty());
}

// Types text one character at a time, as keys that carry it (QTest's own typing takes Latin-1
// alone).
void Type(QWidget *widget, const QString &text)
{
    for (const QChar character : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), {});
    }
}

// The name box shows, as the player types or pastes, the name as the score file will hold it:
// what Windows-1252 cannot hold replaced at once, control characters left out, at most 19
// characters. OK stores exactly what the box shows.
TEST_F(NameEntryWindow, TheNameBoxShowsWhatOkStores)
{
    struct Case
    {
        QString entered;
        QString shown;
        std::string stored;
    };
    const Case cases[] = {
        { QStringLiteral("Ville"), QStringLiteral("Ville"), "Ville" },
        { QString(), QString(), "" },
        { QStringLiteral("Jörö € ä"), QStringLiteral("Jörö € ä"), "J\xF6r\xF6 \x80 \xE4" },
        { QStringLiteral("Łukasz Żółć"), QStringLiteral("Lukasz Zólc"), "Lukasz Z\xF3lc" },
        { QStringLiteral("名前 ☺ 😀"), QStringLiteral("?? ? ?"), "?? ? ?" },
        // Half a pair alone is no character; the letter after it stays.
        { QString(QChar(0xD800)) + QStringLiteral("a"), QStringLiteral("?a"), "?a" },
        // A sign whose parts are a sign and a mark: no letter to keep.
        { QStringLiteral("1≠2"), QStringLiteral("1?2"), "1?2" },
        { QStringLiteral("Ville\nVirtanen\r\t\x01\x7f\u0085\u202e!"),
          QStringLiteral("VilleVirtanen!"), "VilleVirtanen!" },
        { QStringLiteral("1234567890123456789"), QStringLiteral("1234567890123456789"),
          "1234567890123456789" },
        { QStringLiteral("1234567890123456789öö"), QStringLiteral("1234567890123456789"),
          "1234567890123456789" },
        { QStringLiteral("\x01\x02") + QString(19, QLatin1Char('x')), QString(19, QLatin1Char('x')),
          std::string(19, 'x') },
    };
    for (const bool typed : { false, true }) {
        for (const Case &c : cases) {
            // Keys for control characters are not characters, and QTest types the halves of a
            // pair as two keys.
            if (typed && std::any_of(c.entered.begin(), c.entered.end(), [](QChar character) {
                    return character.unicode() < 0x20 || character.isSurrogate();
                })) {
                continue;
            }
            SCOPED_TRACE((typed ? "typed: " : "pasted: ") + c.entered.toStdString());
            ShowAndActivate();
            entry_.edName->selectAll();
            if (typed) {
                QTest::keyClick(entry_.edName, Qt::Key_Backspace);
                Type(entry_.edName, c.entered);
            } else {
                QGuiApplication::clipboard()->setText(c.entered);
                entry_.edName->paste();
            }
            EXPECT_EQ(entry_.edName->text(), c.shown);
            table_.HighscoreNames[4].fill('#');
            QTest::mouseClick(entry_.btnOK, Qt::LeftButton);
            NameBuffer expected;
            expected.fill('#');
            c.stored.copy(expected.data(), c.stored.size());
            expected[c.stored.size()] = '\0';
            EXPECT_EQ(table_.HighscoreNames[4], expected);
        }
    }
    // Typed in the middle: the cursor stays after what was typed, also where a letter changed.
    ShowAndActivate();
    entry_.edName->setText(QStringLiteral("Ak"));
    entry_.edName->setCursorPosition(1);
    Type(entry_.edName, QStringLiteral("łe"));
    EXPECT_EQ(entry_.edName->text(), QStringLiteral("Alek"));
    EXPECT_EQ(entry_.edName->cursorPosition(), 3);
    // A full box refuses what is typed into it, wherever the cursor is.
    entry_.edName->setText(QString(19, QLatin1Char('x')));
    entry_.edName->setCursorPosition(4);
    Type(entry_.edName, QStringLiteral("ab"));
    EXPECT_EQ(entry_.edName->text(), QString(19, QLatin1Char('x')));
}

// At every showing the name box has the focus with "[nimetön]" all selected, so that typing
// replaces it; the second showing too, after OK had the focus.
TEST_F(NameEntryWindow, TheNameBoxHasTheFocusWithItsTextSelectedAtEveryShowing)
{
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        ShowAndActivate();
        EXPECT_EQ(QApplication::focusWidget(), entry_.edName);
        EXPECT_EQ(entry_.edName->selectedText(), QStringLiteral("[nimetön]"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(entry_.edName->text(), QStringLiteral(" ")) << "a space replaces the text";
        EXPECT_TRUE(entry_.isVisible()) << "and presses nothing";
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ville"));
        QTest::mouseClick(entry_.btnOK, Qt::LeftButton);
        EXPECT_EQ(NameOf(table_.HighscoreNames[4]), " Ville");
        EXPECT_FALSE(entry_.isVisible());
    }
}

// Screen readers name each box by its label.
TEST_F(NameEntryWindow, TheBoxesAreNamedByTheirLabels)
{
    EXPECT_EQ(QAccessible::queryAccessibleInterface(entry_.edName)->text(QAccessible::Name),
              QStringLiteral("Tähän pikku laatikkoon laitetaan nimi:"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(entry_.edPoint)->text(QAccessible::Name),
              QStringLiteral("Täällä näkyvät herran pisteet:"));
    // The name box tells its limit; Tab from it warns, and OK's description tells the way there.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(entry_.edName)->text(QAccessible::Description),
              QStringLiteral("Enintään 19 merkkiä"));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(entry_.btnOK)
                    ->text(QAccessible::Description)
                    .contains(QStringLiteral("Shift+Tab")));
}

// The list, open behind the name-entry window, shows the stored name at once after OK: not the
// table of its last paint, which the window system would keep showing.
TEST_F(NameEntryWindow, AnOpenListShowsTheStoredName)
{
    scores_.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scores_));
    const auto onScreen = [this] {
        return scores_.screen()
            ->grabWindow(scores_.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto fresh = [this] {
        return scores_.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    if (scores_.devicePixelRatioF() != 1) {
        GTEST_SKIP() << "the offscreen screen grabs windows at ratio 1 only";
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen() == fresh(); }, 2000));
    const QImage before = onScreen();

    ShowAndActivate();
    entry_.edName->setText(QStringLiteral("Ville"));
    QTest::mouseClick(entry_.btnOK, Qt::LeftButton);
    ASSERT_EQ(NameOf(table_.HighscoreNames[4]), "Ville");
    EXPECT_NE(fresh(), before);
    EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen() == fresh(); }, 2000));
}

// A screen reader keeps the rows' names it has read: OK tells it that the stored row changed.
TEST_F(NameEntryWindow, OkAnnouncesTheStoredRowsNewName)
{
    std::vector<int> renamed;
    const platform::AccessibilityRecorder previous = platform::SetAccessibilityRecorder(
        [&](QObject *object, QAccessible::Event change, int child) {
            if (object == scores_.pbNimilista && change == QAccessible::NameChanged) {
                renamed.push_back(child);
            }
        });
    ShowAndActivate();
    entry_.edName->setText(QStringLiteral("Ville"));
    QTest::mouseClick(entry_.btnOK, Qt::LeftButton);
    platform::SetAccessibilityRecorder(previous);
    EXPECT_NE(std::find(renamed.begin(), renamed.end(), 4), renamed.end());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(scores_.pbNimilista)
                  ->child(4)
                  ->text(QAccessible::Name),
              QStringLiteral("5 / 10: Ville, 350000 mk"));
}

// The redeem's words and the heading are said once the window is active, not before (a window
// that is not active is not heard), and once: a later activation (after the sum box's warning,
// say) does not say them again.
TEST_F(NameEntryWindow, TheRedeemAndTheHeadingAreSaidOnceItIsActive)
{
    QStringList spoken;
    const platform::AnnouncementRecorder previous =
        platform::SetAnnouncementRecorder([&](const QString &text) { spoken.push_back(text); });
    entry_.AnnounceWithHeading(QStringLiteral("Voitto 100 mk lunastettu."));
    entry_.setEnabled(false);
    entry_.setEnabled(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(spoken.isEmpty()) << "said before the window was active";

    ShowAndActivate();
    const QStringList once = { QStringLiteral(
        "Voitto 100 mk lunastettu. olet valloittanut oman soppesi HIGH SCORE listalla!") };
    EXPECT_TRUE(QTest::qWaitFor([&] { return spoken == once; }, 5000));
    scores_.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&scores_));
    entry_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&entry_));
    QCoreApplication::processEvents();
    EXPECT_EQ(spoken, once);
    platform::SetAnnouncementRecorder(previous);
}

// The sum box's focus is the last that a screen reader heard of before its warning; once the
// warning has closed, it is told of the control that really has the focus.
TEST_F(NameEntryWindow, AfterTheWarningTheFocusIsToldWhereItIs)
{
    std::vector<QObject *> focused;
    const platform::AccessibilityRecorder previous =
        platform::SetAccessibilityRecorder([&](QObject *object, QAccessible::Event change, int) {
            if (change == QAccessible::Focus) {
                focused.push_back(object);
            }
        });
    ShowAndActivate();
    entry_.edName->setFocus();
    QTest::keyClick(entry_.edName, Qt::Key_Tab);
    QTest::qWait(10);
    platform::SetAccessibilityRecorder(previous);
    ASSERT_FALSE(focused.empty());
    EXPECT_EQ(focused.back(), entry_.btnOK);
    EXPECT_EQ(QApplication::focusWidget(), entry_.btnOK);
}

TEST_F(NameEntryWindow, EnterInABoxDoesNotPressOk)
{
    ShowAndActivate();
    const HighscoreTable before = table_;
    entry_.edName->setFocus();
    QTest::keyClick(entry_.edName, Qt::Key_Return);
    QTest::keyClick(entry_.edName, Qt::Key_Enter);
    EXPECT_TRUE(entry_.isVisible());
    EXPECT_FALSE(scores_.isVisible());
    EXPECT_EQ(table_, before);
}

// With the focus on OK, Enter presses it as Space does, as on every button of the game.
TEST_F(NameEntryWindow, EnterOrSpaceOnAFocusedOkPressesIt)
{
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space }) {
        SCOPED_TRACE(key);
        ShowAndActivate();
        entry_.edName->setText(QStringLiteral("Ville"));
        table_.HighscoreNames[4] = Buffer("");
        entry_.btnOK->setFocus();
        QTest::keyClick(entry_.btnOK, key);
        EXPECT_FALSE(entry_.isVisible());
        EXPECT_EQ(NameOf(table_.HighscoreNames[4]), "Ville");
    }
}

TEST_F(NameEntryWindow, TheSumBoxRefusesTheFocusWithOneWarningPerAttempt)
{
    ShowAndActivate();
    const QStringList once { QStringLiteral("Eipäs yritetä!") };

    entry_.edName->setFocus();
    QTest::keyClick(entry_.edName, Qt::Key_Tab);
    EXPECT_EQ(messages_, once) << "Tab into the box";
    EXPECT_FALSE(entry_.edPoint->hasFocus());

    messages_.clear();
    QTest::mouseClick(entry_.edPoint, Qt::LeftButton);
    EXPECT_EQ(messages_, once) << "a click into the box";
    EXPECT_FALSE(entry_.edPoint->hasFocus());

    messages_.clear();
    entry_.btnOK->setFocus();
    QTest::keyClick(entry_.btnOK, Qt::Key_Backtab);
    EXPECT_EQ(messages_, once) << "Shift+Tab back into the box";
    EXPECT_FALSE(entry_.edPoint->hasFocus());
    EXPECT_EQ(entry_.edPoint->text(), QStringLiteral("350000mk"));
}

TEST_F(NameEntryWindow, ShowingItAgainWhileVisibleKeepsWhatWasTyped)
{
    ShowAndActivate();
    entry_.edName->setText(QStringLiteral("Ville"));
    entry_.EntryPoints = 1000;
    entry_.EntryPlace = 2;
    entry_.Show();
    EXPECT_EQ(entry_.edName->text(), QStringLiteral("Ville"));
    EXPECT_EQ(entry_.edPoint->text(), QStringLiteral("350000mk"));
    QTest::mouseClick(entry_.btnOK, Qt::LeftButton);
    EXPECT_EQ(NameOf(table_.HighscoreNames[2]), "Ville");
    EXPECT_EQ(NameOf(table_.HighscoreNames[4]), "name4");

    entry_.Show();
    EXPECT_EQ(entry_.edName->text(), QStringLiteral("[nimetön]")) << "shown anew after OK";
    EXPECT_EQ(entry_.edPoint->text(), QStringLiteral("1000mk"));
}

} // namespace
