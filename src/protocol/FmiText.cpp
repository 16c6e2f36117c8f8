#include "protocol/FmiText.h"

namespace vx30 {

namespace {

struct FmiTexts {
    const char* English;
    const char* Traditional;
    const char* Simplified;
};

constexpr FmiTexts KnownFmiTexts[20] = {
    {"Data valid but above normal operational range - Most Severe Level.",
     "數值高於正常 - 高等嚴重層級", "数值高于正常 - 高等严重层级"},
    {"Data valid but below normal operational range - Most Severe Level.",
     "數值低於正常 - 高等嚴重層級", "数值低于正常 - 高等严重层级"},
    {"Data erratic, intermittent or incorrect.", "資料不穩定或斷斷續續或不正確",
     "资料不稳定或断断续续或不正确"},
    {"Voltage above normal, or shorted to high source.", "電壓高於正常或高壓短路",
     "电压高于正常或高压短路"},
    {"Voltage below normal, or shorted to low source.", "電壓低於正常或低壓短路",
     "电压低于正常或低压短路"},
    {"Current below normal or open circuit.", "電流低於正常或開路", "电流低于正常或开路"},
    {"Current above normal or grounded circuit.", "電流高於正常或接地短路",
     "电流高于正常或接地短路"},
    {"Mechanical system not responding or out of adjustment.", "機械系統無正確回應或超過調整範圍",
     "机械系统无正确回应或超过调整范围"},
    // The doubled last character of the Simplified text is not a typing slip
    // of ours: every text here is kept byte for byte as delivered.
    {"Abnormal frequency or pulse width or period.", "頻率,脈波寬度或週期不正常",
     "频率,脉波宽度或周期不正常常"},
    {"Abnormal update rate.", "資料更新率不正常", "资料更新率不正常"},
    {"Abnormal rate of change.", "資料改變率不正常", "资料改变率不正常"},
    {"Root cause not known.", "無法辨認的錯誤模式", "无法辨认的错误模式"},
    {"Bad intelligent device or component.", "錯誤的智慧裝置或部件", "错误的智慧装置或部件"},
    {"Out of calibration.", "超出標定刻度", "超出标定刻度"},
    {"Special instructions.", "特殊指令", "特殊指令"},
    {"Data valid but above normal operating range - Least Severe Level.",
     "數值高於正常 - 低等嚴重層級", "数值高于正常 - 低等严重层级"},
    {"Data valid but above normal operating range - Moderately Severe Level.",
     "數值高於正常 - 中等嚴重層級", "数值高于正常 - 中等严重层级"},
    {"Data valid but below normal operating range - Least Severe Level.",
     "數值低於正常 - 低等嚴重層級", "数值低于正常 - 低等严重层级"},
    {"Data valid but below normal operating range - Moderately Severe Level.",
     "數值低於正常 - 中等嚴重層級", "数值低于正常 - 中等严重层级"},
    {"Received network data in error.", "網路接收資料發生錯誤", "网路接收资料发生错误"},
};

// The Simplified text holds two zero-width spaces (U+200B) after 错误, kept
// byte for byte as delivered; written as escapes so they stay visible here.
constexpr FmiTexts ConditionExistsTexts = {"Condition exists.", "不能運轉或錯誤條件存在",
                                           "不能运转或错误"
                                           "\u200B\u200B"
                                           "条件存在"};

constexpr FmiTexts ReservedTexts = {"Reserved for SAE assignment.", "保留", "保留"};

const char* Pick(const FmiTexts& texts, uint8_t language) {
    switch (language) {
    case 1:
        return texts.Traditional;
    case 2:
        return texts.Simplified;
    default:
        return texts.English;
    }
}

} // namespace

const char* FmiText(uint32_t fmi, uint8_t language) {
    if (fmi < 20) {
        return Pick(KnownFmiTexts[fmi], language);
    }
    if (fmi == 31) {
        return Pick(ConditionExistsTexts, language);
    }
    return Pick(ReservedTexts, language);
}

} // namespace vx30
