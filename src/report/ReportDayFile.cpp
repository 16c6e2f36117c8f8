#include "report/ReportDayFile.h"

#include "history/DayFileName.h"

#include <QDate>
#include <QDir>
#include <QString>
#include <QStringList>

namespace vx30 {

namespace {

// The date a day file's name starts with; none for a name that is not
// eight digits of a real date.
std::optional<QDate> NameDate(const QString& name) {
    if (name.size() < 8) {
        return std::nullopt;
    }
    for (int i = 0; i < 8; ++i) {
        if (!name[i].isDigit() || name[i].unicode() > '9') {
            return std::nullopt;
        }
    }
    const QDate date = QDate::fromString(name.left(8), QStringLiteral("yyyyMMdd"));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

} // namespace

std::optional<FoundDayFile> FindLatestDayFile(const std::vector<std::string>& folders,
                                              const std::string& barcode,
                                              const LocalDateTime& today) {
    const QString ending = QString::fromStdString("-" + DayFileBarcode(barcode) + ".rec");
    const QDate last(today.Year, today.Month, today.Day);
    for (const std::string& folder : folders) {
        const QDir dir(QString::fromStdString(folder));
        std::optional<QDate> newest;
        QString newestName;
        // Every name compared whole: a bar code may hold characters that a
        // name filter would take for wildcards.
        for (const QString& name : dir.entryList(QDir::Files | QDir::Readable)) {
            if (name.size() != 8 + ending.size() || !name.endsWith(ending)) {
                continue;
            }
            const std::optional<QDate> date = NameDate(name);
            if (date && *date <= last && (!newest || *date > *newest)) {
                newest = date;
                newestName = name;
            }
        }
        if (newest) {
            LocalDateTime date;
            date.Year = newest->year();
            date.Month = newest->month();
            date.Day = newest->day();
            return FoundDayFile{dir.filePath(newestName).toStdString(), date};
        }
    }
    return std::nullopt;
}

} // namespace vx30
