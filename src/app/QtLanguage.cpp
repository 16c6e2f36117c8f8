#include "app/QtLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace vx30 {

namespace {

struct Installed {
    std::unique_ptr<QTranslator> Translator;
    QString File;
};

// One translator for the application: a new language takes the place of
// the old one.
Installed& Current() {
    static Installed installed;
    return installed;
}

QLocale LocaleOf(uint8_t LanguageIndex) {
    switch (LanguageIndex) {
    case 1:
        return QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    case 2:
        return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    default:
        // An English program on a machine set to another country keeps that
        // country's dates and numbers.
        return QLocale::system();
    }
}

} // namespace

void ApplyQtLanguage(uint8_t LanguageIndex, const QString& programFolder) {
    const QLocale locale = LocaleOf(LanguageIndex);
    QLocale::setDefault(locale);

    Installed& installed = Current();
    if (installed.Translator) {
        QCoreApplication::removeTranslator(installed.Translator.get());
        installed.Translator.reset();
        installed.File.clear();
    }
    if (LanguageIndex != 1 && LanguageIndex != 2) {
        return;
    }
    const QString suffix = LanguageIndex == 1 ? QStringLiteral("zh_TW") : QStringLiteral("zh_CN");
    const QStringList folders = {QDir(programFolder).filePath(QStringLiteral("translations")),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    // qtbase_ holds the widgets' texts; qt_ is the catalogue windeployqt
    // copies, which loads qtbase_ beside it.
    const QStringList names = {QStringLiteral("qtbase_") + suffix, QStringLiteral("qt_") + suffix};
    for (const QString& folder : folders) {
        for (const QString& name : names) {
            auto translator = std::make_unique<QTranslator>();
            if (translator->load(name, folder)) {
                QCoreApplication::installTranslator(translator.get());
                installed.File = translator->filePath();
                installed.Translator = std::move(translator);
                return;
            }
        }
    }
}

QString LoadedQtTranslation() {
    return Current().File;
}

} // namespace vx30
