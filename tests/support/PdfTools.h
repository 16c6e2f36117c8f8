#pragma once

// Reading a written PDF back as a customer's viewer would: its text
// (pdftotext), its fonts (pdffonts), its pictures (pdfimages) and its pages
// as pictures (pdftoppm), all from poppler-utils.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx30::support {

struct ToolOutput {
    int Code = -1;
    std::string Out;
    std::string Err;
};

inline ToolOutput RunPdfTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    ToolOutput output;
    if (!process.waitForFinished(30000)) {
        ADD_FAILURE() << program.toStdString() << " did not finish (is poppler-utils installed?)";
        process.kill();
        process.waitForFinished();
        return output;
    }
    output.Code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    output.Out = process.readAllStandardOutput().toStdString();
    output.Err = process.readAllStandardError().toStdString();
    return output;
}

// The text of pages first..last (all when 0), in the order it was drawn:
// the lines of one table cell stay together.
inline std::string PdfText(const QString& pdf, int first = 0, int last = 0) {
    QStringList arguments = {QStringLiteral("-raw"), QStringLiteral("-enc"),
                             QStringLiteral("UTF-8")};
    if (first > 0) {
        arguments << QStringLiteral("-f") << QString::number(first);
    }
    if (last > 0) {
        arguments << QStringLiteral("-l") << QString::number(last);
    }
    arguments << pdf << QStringLiteral("-");
    const ToolOutput output = RunPdfTool(QStringLiteral("pdftotext"), arguments);
    EXPECT_EQ(output.Code, 0) << output.Err;
    return output.Out;
}

// Text without any blank or line break, and with the Latin ligatures a
// font may have drawn spelt out: a wrapped cell reads as one string.
inline std::string Squeezed(const std::string& text) {
    QString squeezed = QString::fromStdString(text);
    squeezed.replace(QChar(0xFB01), QStringLiteral("fi"));
    squeezed.replace(QChar(0xFB02), QStringLiteral("fl"));
    QString result;
    for (const QChar c : squeezed) {
        if (!c.isSpace()) {
            result += c;
        }
    }
    return result.toStdString();
}

inline bool HoldsText(const std::string& pdfText, const std::string& wanted) {
    return Squeezed(pdfText).find(Squeezed(wanted)) != std::string::npos;
}

inline int PdfPageCount(const QString& pdf) {
    const ToolOutput output = RunPdfTool(QStringLiteral("pdfinfo"), {pdf});
    const QStringList lines = QString::fromStdString(output.Out).split('\n');
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("Pages:"))) {
            return line.mid(6).trimmed().toInt();
        }
    }
    return 0;
}

struct PdfFont {
    std::string Name;
    bool Embedded = false;
};

inline std::vector<PdfFont> PdfFonts(const QString& pdf) {
    const ToolOutput output = RunPdfTool(QStringLiteral("pdffonts"), {pdf});
    std::vector<PdfFont> fonts;
    const QStringList lines = QString::fromStdString(output.Out).split('\n');
    // Two heading lines; then name, type words, encoding, emb, sub, uni,
    // object number and generation.
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(' ', Qt::SkipEmptyParts);
        if (fields.size() >= 7) {
            fonts.push_back(
                {fields.first().toStdString(), fields[fields.size() - 5] == QStringLiteral("yes")});
        }
    }
    return fonts;
}

struct PdfPicture {
    int Page = 0;
    int Width = 0;
    int Height = 0;
    int PixelsPerInch = 0;
    std::string Encoding;
};

inline std::vector<PdfPicture> PdfPictures(const QString& pdf) {
    const ToolOutput output = RunPdfTool(QStringLiteral("pdfimages"), {"-list", pdf});
    std::vector<PdfPicture> pictures;
    const QStringList lines = QString::fromStdString(output.Out).split('\n');
    // page num type width height color comp bpc enc interp object ID x-ppi ...
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(' ', Qt::SkipEmptyParts);
        if (fields.size() >= 14) {
            pictures.push_back({fields[0].toInt(), fields[3].toInt(), fields[4].toInt(),
                                fields[12].toInt(), fields[8].toStdString()});
        }
    }
    return pictures;
}

// Page `page` as a picture at dpi pixels per inch.
inline QImage PdfPageImage(const QString& pdf, int page, int dpi) {
    QTemporaryDir folder;
    const QString stem = QDir(folder.path()).filePath(QStringLiteral("page"));
    const ToolOutput output =
        RunPdfTool(QStringLiteral("pdftoppm"),
                   {"-png", "-r", QString::number(dpi), "-f", QString::number(page), "-l",
                    QString::number(page), "-singlefile", pdf, stem});
    EXPECT_EQ(output.Code, 0) << output.Err;
    return QImage(stem + QStringLiteral(".png"));
}

} // namespace vx30::support
