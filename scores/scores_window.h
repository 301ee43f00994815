#pragma once

#include "platform/accessibility.h"
#include "platform/form.h"
#include "platform/image_view.h"
#include "scores/highscore_table.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

// The high-score list: the ten places with names and sums, painted from the table at every paint.
// Row i has its top at y 30 * i; names start at x 0, sums ("%limk") at x 320. A sum whose ink
// would not end inside the box there moves left, alone and only as far as it must, so that every
// digit shows; a name too long for the room before its row's sum is cut after its last whole
// character that fits. Screen readers read the window as a dialog and the ten rows as a list,
// which they can walk with the arrow keys. In a window smaller than designed the list scrolls
// between the headings and OK. The list listens to the table: a change of it
// repaints the list and tells screen readers that the rows have changed.
class TfrmScores : public platform::TForm, private platform::RowSource
{
    Q_OBJECT

public:
    explicit TfrmScores(const HighscoreTable &table, QWidget *parent = nullptr);
    ~TfrmScores() override;

    // Holds pbNimilista; it scrolls only when the window is smaller than designed.
    QScrollArea *sbNimilista = nullptr;
    platform::TPaintBox *pbNimilista = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *Button1 = nullptr;

    static constexpr int RowHeight = 30;
    static constexpr int SumColumnLeft = 320;
    static constexpr int NameGap = 6;
    static constexpr int SumFontPixels = 19;

    // The paint handler of pbNimilista.
    void Listaa(QPainter &painter);
    void Button1Click();

    // Row place as a screen reader reads it: the place among the ten ("2 / 10"), the name as
    // shown and the sum with a space before "mk".
    QString RowText(int place) const override;

protected:
    // Escape closes the window as OK does.
    void keyPressEvent(QKeyEvent *event) override;
    // Every showing starts with the focus on OK.
    void OnShow() override { Button1->setFocus(); }
    QSize UnpannedMinimum() const override;
    void LayOut(const QSize &size) override;

private:
    // Where the sum of a row starts: at SumColumnLeft, or as much further left as it takes to
    // end its ink inside the box.
    int SumLeft(const QFontMetrics &metrics, const QString &sum) const;
    // The table has changed (a redeem, a name stored): an open list shows it as it is now.
    void TableChanged();

    int RowCount() const override;
    QRect RowRect(int place) const override;

    const HighscoreTable &table_;
};
