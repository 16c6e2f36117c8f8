#pragma once

#include <QString>

#include <cstdint>

namespace vx30 {

// Qt's own texts (the file dialogs' "Look in", "File name", "Save" and
// "Cancel", the message boxes' buttons, the calendar's month and day names)
// and the locale follow the program's language: Traditional Chinese for 1,
// Simplified Chinese for 2, and for any other index Qt's English and the
// system's locale. Qt's translations are looked up in a "translations"
// folder beside the program first (where windeployqt puts them on Windows),
// then where Qt keeps them (Debian: qt6-translations-l10n). Missing
// translations leave Qt's texts English; the locale follows all the same.
// Applied at start and after every change of language; the last call wins.
void ApplyQtLanguage(uint8_t LanguageIndex, const QString& programFolder);

// The file of Qt's translation that the last ApplyQtLanguage loaded; empty
// when it loaded none (English, or no file found).
QString LoadedQtTranslation();

} // namespace vx30
