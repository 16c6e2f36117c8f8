#include "gateway/WebTables.h"

#include "history/CurveItems.h"
#include "protocol/FmiText.h"
#include "views/MeterGaugeTable.h"

namespace vx30::gateway {

web::FleetTables ProgramFleetTables() {
    web::FleetTables tables;
    for (int i = 0; i < MeterGaugeCount; ++i) {
        const MeterGaugeScale& s = MeterGaugeScales[i];
        web::MeterScale& m = tables.Meters[static_cast<size_t>(i)];
        m.Kind = MeterGaugeKindName(s.Kind);
        m.MinValue = s.MinValue;
        m.MaxValue = s.MaxValue;
        m.Divisions = s.Divisions;
        m.MajorEvery = s.MajorEvery;
        m.Digits = s.Digits;
        m.Unit = s.UnitText;
        m.Background = s.Background;
        m.StartAngle = DialSweepOf(s.Kind).StartAngle;
        m.EndAngle = DialSweepOf(s.Kind).EndAngle;
        m.ItemRow = MeterGaugeHintRows[i];
    }
    for (int item = 1; item <= CurveItemCount; ++item) {
        tables.CurveItems.push_back({item, CurveItem(item).ItemRow, CurveItem(item).Unit});
    }
    return tables;
}

web::PageTexts ProgramPageTexts(const std::string& languageFileContent) {
    web::PageTexts texts = web::LoadPageTexts(languageFileContent);
    for (int language = 0; language < web::PageLanguageCount; ++language) {
        for (uint32_t fmi = 0; fmi <= 31; ++fmi) {
            web::SetPageText(texts, language, "Web->Fmi" + std::to_string(fmi),
                             FmiText(fmi, static_cast<uint8_t>(language)));
        }
    }
    return texts;
}

} // namespace vx30::gateway
