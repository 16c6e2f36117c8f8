#pragma once

#include "platform/IniFile.h"
#include "session/LinkSession.h"
#include "session/ProgramState.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace vx30 {

// Opens a document or web address with the desktop's "open" action; false
// when it could not be opened (which the program ignores).
using DocumentOpener = std::function<bool(const QUrl&)>;

// What a window or page needs of the running program: the controller's
// session, the language file and a way to open the program's documents. The
// main window owns all of it and outlives every window that holds this.
struct WindowContext {
    LinkSession& Session;
    const IniFile& LanguageFile;
    // Opens a file beside the program (a help page) with the desktop.
    std::function<void(const QString& relativePath)> OpenProgramDocument;

    ProgramState& State() const { return Session.State(); }
    uint8_t LanguageIndex() const { return Session.State().LanguageIndex; }
};

} // namespace vx30
