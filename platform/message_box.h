#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

enum class BoxKind { Message, Error };

// Shows text in the game's modal message box: caption "Kimallus", no icon, one "OK" button
// that Enter and Esc also press, the text wrapped only where the box would be wider than half
// the screen, centred on the screen as it is shown. Returns when the player has closed it.
void ShowMessage(const QString &text);
// Shows message followed by a full stop in the error box: the same box with an error icon.
void ShowErrorBox(const QString &message);

// While silent, ShowMessage and ShowErrorBox show (and record) nothing and return at once: the
// game is ending where nobody may be there to answer a box (a signal, the end of the session),
// and a box would hold that up.
void SilenceBoxes(bool silent);

// Builds the box that ShowMessage or ShowErrorBox would show, without showing it.
std::unique_ptr<QMessageBox> CreateBox(BoxKind kind, const QString &text);

// Tests route every box through a recorder instead of a nested event loop. The recorder gets
// the box's kind and its full text (for the error box with its full stop). An empty recorder
// restores the real boxes. Returns the recorder that was set before.
using BoxRecorder = std::function<void(BoxKind kind, const QString &text)>;
BoxRecorder SetBoxRecorder(BoxRecorder recorder);

} // namespace platform
