#pragma once

#include <QByteArray>

#include <string>

namespace vx30 {

struct ServiceReport;

// The report as a PDF document: A4 portrait pages in the report's
// language, with the fonts' glyphs embedded, the program's pictures
// without loss. Empty bytes, with the reason in error, when Qt could not
// make the document.
QByteArray ServiceReportPdf(const ServiceReport& report, std::string& error);

} // namespace vx30
