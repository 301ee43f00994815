#pragma once

#include "platform/accessibility.h"
#include "platform/form.h"
#include "scores/highscore_table.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdint>

class TfrmScores;

// Asks a name for a win that has entered the table; OK writes it into the place and shows the list.
class TfrmKysynimi : public platform::TForm
{
    Q_OBJECT

public:
    TfrmKysynimi(HighscoreTable &table, TfrmScores &scores, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *edName = nullptr;
    QLineEdit *edPoint = nullptr;
    QPushButton *btnOK = nullptr;

    std::int32_t EntryPlace = 0;
    std::int32_t EntryPoints = 0;

    // Runs each time the window goes from hidden to visible: "[nimetön]" in the name box, all
    // selected and with the focus, and the sum in the sum box.
    void Valmistele();
    // Runs when the sum box is clicked or gets the focus: takes the focus away and warns.
    void Varoita();
    // The window's heading as a voice reads it.
    QString Heading() const { return Label1->accessibleName(); }
    // Has screen readers told text, then the heading, once this window is next active: told by
    // a window that is not active, it would be lost when this one activates.
    void AnnounceWithHeading(const QString &text);
    // Writes the name box into place EntryPlace (as Windows-1252, cut to 19 bytes), tells
    // NameWritten, shows the list and hides this window.
    void btnOKClick();

signals:
    // A name has been written into the table.
    void NameWritten();

protected:
    void OnShow() override { Valmistele(); }
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void SayPending();

    HighscoreTable &table_;
    TfrmScores &scores_;
    bool selectName_ = false;
    platform::Announcer *announcer_ = nullptr;
    QString pending_;
};
