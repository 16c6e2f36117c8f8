#include "ctl/CurveCsv.h"

#include "tool/DateTimeText.h"
#include "views/NumberText.h"

#include <memory>

namespace vx30::ctl {

using namespace tool;

namespace {

constexpr size_t FlushSize = 64 * 1024;

// The text of every raw value an item has shown so far: a day holds 86,400
// samples but few distinct values, and the general number format is the
// costly part of a row.
class ValueTexts {
public:
    explicit ValueTexts(int item)
        : item_(item), texts_(CurveItem(item).Kind == CurveChannelKind::Byte ? 256 : 65536),
          known_(texts_.size(), false) {}

    void Append(std::string& out, const CurveRecord& record, int32_t second) {
        // CurveItemValue decides whether there is a value; the raw value
        // then names the text (the engineering value depends on it alone).
        if (!CurveItemValue(item_, record, second)) {
            return;
        }
        const uint32_t raw = CurveRawValue(item_, record, second);
        if (!known_[raw]) {
            texts_[raw] = GeneralText(CurveEngineeringValue(item_, raw), ".");
            known_[raw] = true;
        }
        out += texts_[raw];
    }

private:
    int item_;
    std::vector<std::string> texts_;
    std::vector<bool> known_;
};

} // namespace

std::string CurveColumnName(int item, const std::string& itemListName) {
    std::string name = itemListName.empty() ? "Item " + std::to_string(item) : itemListName;
    return name + " (" + CurveItem(item).Unit + ")";
}

bool WriteCurveCsv(const CurveRecord& record, const CurveCsvOptions& options,
                   const std::vector<std::string>& columnNames, const CsvSink& sink) {
    std::string out;
    out.reserve(FlushSize + 1024);
    out += "time";
    for (const std::string& name : columnNames) {
        out += ',';
        // Names come from the language file, which anyone may edit.
        AppendCsvText(out, name);
    }
    out += '\n';

    std::vector<std::unique_ptr<ValueTexts>> texts;
    for (int item : options.Items) {
        texts.push_back(std::make_unique<ValueTexts>(item));
    }
    const int32_t from = options.FromSecond < 0 ? 0 : options.FromSecond;
    const int32_t to = options.ToSecond > SecondsPerDay ? SecondsPerDay : options.ToSecond;
    for (int32_t second = from; second < to; ++second) {
        if (record.Presence[second] == 0) {
            continue;
        }
        AppendTimeOfDay(out, second);
        for (const auto& item : texts) {
            out += ',';
            item->Append(out, record, second);
        }
        out += '\n';
        if (out.size() >= FlushSize) {
            if (!sink(out)) {
                return false;
            }
            out.clear();
        }
    }
    return sink(out);
}

} // namespace vx30::ctl
