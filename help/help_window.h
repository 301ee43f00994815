#pragma once

#include "platform/form.h"
#include "platform/image_view.h"

#include <QPushButton>
#include <QScrollArea>

// The help window: the rules picture at the top left, unscaled, and OK in the band below it.
// In a window smaller than designed the picture scrolls above the band, and OK stays in it.
// Screen readers read it as a dialog, and the rules as a list of lines.
class TfrmOhje : public platform::TForm, private platform::RowSource
{
    Q_OBJECT

public:
    explicit TfrmOhje(QWidget *parent = nullptr);

    // Holds Image1; it scrolls only when the window is smaller than designed.
    QScrollArea *sbOhje = nullptr;
    platform::TImage *Image1 = nullptr;
    QPushButton *btnOK = nullptr;
    // The rules as rows of text over the picture; it paints nothing.
    platform::TPaintBox *pbOhjeet = nullptr;

    void btnOKClick();

    // Line row of the rules as a screen reader reads it: its place among the lines, the line.
    QString RowText(int row) const override;

protected:
    // Escape closes the window as OK does.
    void keyPressEvent(QKeyEvent *event) override;
    // Every showing starts with the focus on OK.
    void OnShow() override { btnOK->setFocus(); }
    QSize UnpannedMinimum() const override;
    void LayOut(const QSize &size) override;

private:
    int RowCount() const override;
    QRect RowRect(int row) const override;
};
