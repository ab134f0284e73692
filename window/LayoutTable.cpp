#include "window/LayoutTable.h"

namespace toroid {

namespace {

using K = RowKind;
constexpr FontFamily Sans = FontFamily::Sans;
constexpr FontFamily Serif = FontFamily::Serif;
constexpr FontFamily Mono = FontFamily::Mono;

constexpr unsigned kCaptionOfGroup = kBold | kBlackCaption;

// Hints, each shared by a label and its field.
constexpr const char *kHintD1 = "Внешний диаметр тороидального сердечника";
constexpr const char *kHintD2 = "Диаметр отверстия в тороидальном сердечнике";
constexpr const char *kHintH = "Высота торца тороидального сердечника";
constexpr const char *kHintSc = "Площадь среза  тороидального сердечника: Sc=((D-d)/2)*h";
constexpr const char *kHintSo = "Площадь окна в тороидальном сердечнике";
constexpr const char *kHintScxSo = "Произведение сечения сердечника на сечение окна сердечника";
constexpr const char *kHintSr = "Приблизительная мощность трансформатора который можно сделать на данном "
                                "сердечнике при заданных параметрах";
constexpr const char *kHintU1 = "Напряжение на первичной обмотке";
constexpr const char *kHintI1 = "Расчетный ток в первичной обмотке";
constexpr const char *kHintW1 = "Расчетное количество витков в первичной обмотке";
constexpr const char *kHintS1 = "Требуемое сечение провода первичной обмотки";
constexpr const char *kHintDd1 = "Требуемый диаметр провода для первичной обмотки";
constexpr const char *kHintDl1 = "Приблизительная длина провода для первичной обмотки";
constexpr const char *kHintM1 = "Приблизительная масса провода для первичной обмотки";
constexpr const char *kHintR1 = "Активное сопротивление первичной обмотки";
constexpr const char *kHintPower = "Расчетная потребляемая мощность трансформатора с учетом потерь";
constexpr const char *kHintArea =
    "Минимальное произведение сечения сердечника на сечение окна для получения заданной мощности";
constexpr const char *kHintMass2 = "Требуемая масса провода для вторичной обмотки";
constexpr const char *kHintR2 = "Активное сопротивление вторичной обмотки";

// clang-format off
const LayoutRow kRows[] = {
    // name           kind            parent       left top  w    h    font   flags                     hint        text
    // Under the page control: never seen.
    {"Label53",       K::Label,       nullptr,      20,  48, 161,  14, Mono,  kHidden},
    {"Label54",       K::Label,       nullptr,      28,  56, 161,  14, Mono,  kHidden},
    {"Label55",       K::Label,       nullptr,      36,  64, 161,  14, Mono,  kHidden},
    {"pages",         K::PageControl, nullptr,       0,   0, 523, 488, Sans,  kGrowWidth | kGrowHeight},
    {"TabSheet1",     K::Page,        "pages",       0,   0, 515, 460, Sans,  kNoFlags,                 nullptr,    "Основные данные"},
    {"TabSheet2",     K::Page,        "pages",       0,   0, 515, 460, Sans,  kNoFlags,                 nullptr,    "Дополнительные данные"},
    {"TabSheet3",     K::Page,        "pages",       0,   0, 515, 460, Sans,  kNoFlags,                 nullptr,    "Вспомогательный расчет"},

    // Page "Основные данные": the upper strip.
    {"Panel1",        K::Panel,       "TabSheet1",   0,   0, 515, 233, Sans,  kGrowWidth,               nullptr,    "Panel1"},
    {"GroupBox3",     K::Group,       "Panel1",      1,   1, 264, 231, Serif, kCaptionOfGroup,          nullptr,    "Первичная обмотка"},
    {"Bevel4",        K::Bevel,       "GroupBox3",   8,  16, 167, 209, Sans,  kNoFlags},
    {"Bevel1",        K::Bevel,       "GroupBox3", 178,  16,  81,  89, Sans,  kNoFlags},
    {"Bevel2",        K::Bevel,       "GroupBox3", 178, 112,  81, 113, Sans,  kNoFlags},
    {"Label1",        K::Label,       "GroupBox3",  16,  30,   0,   0, Mono,  kNoFlags,                 kHintU1},
    {"Label2",        K::Label,       "GroupBox3",  16,  55,   0,   0, Mono,  kNoFlags,                 kHintI1},
    {"Label3",        K::Label,       "GroupBox3",  16,  81,   0,   0, Mono,  kNoFlags,                 kHintW1},
    {"Label4",        K::Label,       "GroupBox3",  16, 106,   0,   0, Mono,  kNoFlags,                 kHintS1},
    {"Label5",        K::Label,       "GroupBox3",  16, 132,   0,   0, Mono,  kNoFlags,                 kHintDd1},
    {"Label12",       K::Label,       "GroupBox3",  16, 157,   0,   0, Mono,  kNoFlags,                 kHintDl1},
    {"Label13",       K::Label,       "GroupBox3",  16, 183,   0,   0, Mono,  kNoFlags,                 kHintM1},
    {"Label14",       K::Label,       "GroupBox3",  16, 208,   0,   0, Mono,  kNoFlags,                 kHintR1},
    {"Label30",       K::Label,       "GroupBox3", 184,  20,  70,  43, Mono,  kWordWrap,                kHintPower},
    {"lbCulcPower",   K::ResultLabel, "GroupBox3", 189,  74,  52,  18, Sans,  kNoFlags,                 kHintPower},
    {"Label45",       K::Label,       "GroupBox3", 184, 122,  70,   0, Mono,  kWordWrap,                kHintArea},
    {"edSculc",       K::ResultLabel, "GroupBox3", 189, 193,  52,  18, Sans,  kNoFlags,                 kHintArea},
    {"edU1",          K::Field,       "GroupBox3", 130,  24,  39,  21, Sans,  kNoFlags,                 kHintU1,    "Label1"},
    {"edI1",          K::Field,       "GroupBox3", 130,  49,  39,  21, Sans,  kNoFlags,                 kHintI1,    "Label2"},
    {"edw1",          K::Field,       "GroupBox3", 130,  75,  39,  21, Sans,  kNoFlags,                 kHintW1,    "Label3"},
    {"edS1",          K::Field,       "GroupBox3", 130, 100,  39,  21, Sans,  kNoFlags,                 kHintS1,    "Label4"},
    {"eddd1",         K::Field,       "GroupBox3", 130, 126,  39,  21, Sans,  kNoFlags,                 kHintDd1,   "Label5"},
    {"Eddl1",         K::Field,       "GroupBox3", 130, 151,  39,  21, Sans,  kNoFlags,                 kHintDl1,   "Label12"},
    {"edm1",          K::Field,       "GroupBox3", 130, 177,  39,  21, Sans,  kNoFlags,                 kHintM1,    "Label13"},
    {"edR1",          K::Field,       "GroupBox3", 130, 202,  39,  21, Sans,  kNoFlags,                 kHintR1,    "Label14"},

    {"GroupBox2",     K::Group,       "Panel1",    265,   1, 249, 231, Serif, kCaptionOfGroup | kGrowWidth | kGrowHeight, nullptr, "Расчет сердечника"},
    {"Label42",       K::Label,       "GroupBox2",  12,  16,   0,   0, Mono,  kNoFlags,                 kHintD1},
    {"Label43",       K::Label,       "GroupBox2",  12,  40,   0,   0, Mono,  kNoFlags,                 kHintD2},
    {"Label44",       K::Label,       "GroupBox2",  12,  64,   0,   0, Mono,  kNoFlags,                 kHintH},
    {"Label38",       K::Label,       "GroupBox2",  12,  84, 133,   0, Mono,  kWordWrap,                kHintSc},
    {"Label39",       K::Label,       "GroupBox2",  12, 120, 169,  33, Mono,  kWordWrap,                kHintSo},
    {"Label41",       K::Label,       "GroupBox2",  12, 160, 137,  33, Mono,  kWordWrap,                kHintScxSo},
    {"Label46",       K::Label,       "GroupBox2",  12, 205, 177,  19, Mono,  kWordWrap,                kHintSr},
    {"edD1",          K::Field,       "GroupBox2", 200,   8,  33,  21, Sans,  kNoFlags,                 kHintD1,    "Label42"},
    {"edD2",          K::Field,       "GroupBox2", 200,  32,  33,  21, Sans,  kNoFlags,                 kHintD2,    "Label43"},
    {"edH",           K::Field,       "GroupBox2", 200,  56,  33,  21, Sans,  kNoFlags,                 kHintH,     "Label44"},
    {"edSc",          K::Field,       "GroupBox2", 184,  87,  49,  21, Sans,  kNoFlags,                 kHintSc,    "Label38"},
    {"edSo",          K::Field,       "GroupBox2", 184, 124,  49,  21, Sans,  kNoFlags,                 kHintSo,    "Label39"},
    {"edScxSo",       K::Field,       "GroupBox2", 184, 162,  49,  21, Sans,  kNoFlags,                 kHintScxSo, "Label41"},
    {"edSr",          K::Field,       "GroupBox2", 184, 199,  49,  21, Sans,  kNoFlags,                 kHintSr,    "Label46"},

    // Page "Основные данные": the secondary windings; the grid fields follow the columns below.
    {"Panel2",        K::Panel,       "TabSheet1",   0, 233, 515, 227, Sans,  kGrowWidth | kGrowHeight, nullptr,    "Panel2"},
    {"GroupBox4",     K::Group,       "Panel2",      1,   1, 512, 224, Serif, kCaptionOfGroup,          nullptr,    "Вторичные обмотки"},
    {"Bevel3",        K::Bevel,       "GroupBox4",   8,  14, 137, 203, Sans,  kNoFlags},
    {"Bevel5",        K::Bevel,       "GroupBox4", 152,  14, 348, 203, Sans,  kNoFlags},
    {"Label49",       K::Label,       "GroupBox4",  16,  16,   0,   0, Sans,  kNoFlags},
    {"Label48",       K::Label,       "GroupBox4", 104,  16,   0,   0, Sans,  kNoFlags},
    {"Label6",        K::Label,       "GroupBox4", 155,  16,   0,   0, Sans,  kNoFlags},
    {"Label7",        K::Label,       "GroupBox4", 224,  16,   0,   0, Sans,  kNoFlags},
    {"Label8",        K::Label,       "GroupBox4", 277,  16,   0,   0, Sans,  kNoFlags},
    {"Label58",       K::Label,       "GroupBox4", 339,  16,   0,   0, Sans,  kNoFlags},
    {"Label10",       K::Label,       "GroupBox4", 395,  16,   0,   0, Sans,  kNoFlags,                 kHintMass2},
    {"Label15",       K::Label,       "GroupBox4", 443,  16,   0,   0, Sans,  kNoFlags,                 kHintR2},
    {"Label59",       K::Label,       "GroupBox4",  24,  32,   0,   0, Sans,  kNoFlags},
    {"Label60",       K::Label,       "GroupBox4", 104,  32,   0,   0, Sans,  kNoFlags},
    {"Label9",        K::Label,       "GroupBox4", 168,  32,   0,   0, Mono,  kNoFlags},
    {"Label16",       K::Label,       "GroupBox4", 224,  32,   0,   0, Mono,  kNoFlags},
    {"Label23",       K::Label,       "GroupBox4", 288,  32,   0,   0, Mono,  kOpaque},
    {"Label61",       K::Label,       "GroupBox4", 344,  32,   0,   0, Mono,  kOpaque},
    {"Label11",       K::Label,       "GroupBox4", 400,  32,   0,   0, Mono,  kOpaque,                  kHintMass2},
    {"Label17",       K::Label,       "GroupBox4", 456,  32,   0,   0, Mono,  kOpaque,                  kHintR2},
    {"Label31",       K::Label,       "GroupBox4",  76,  58,   0,   0, Sans,  kNoFlags},
    {"Label32",       K::Label,       "GroupBox4",  76,  82,   0,   0, Sans,  kNoFlags},
    {"Label33",       K::Label,       "GroupBox4",  76, 105,   0,   0, Sans,  kNoFlags},
    {"Label34",       K::Label,       "GroupBox4",  76, 129,   0,   0, Sans,  kNoFlags},
    {"Label35",       K::Label,       "GroupBox4",  76, 153,   0,   0, Sans,  kNoFlags},
    {"Label36",       K::Label,       "GroupBox4",  76, 176,   0,   0, Sans,  kNoFlags},
    {"Label37",       K::Label,       "GroupBox4",  76, 200,   0,   0, Sans,  kNoFlags},

    // Page "Дополнительные данные": no hints here.
    {"RadioGroup1",   K::Group,       "TabSheet2", 320,   8, 177, 441, Sans,  kBold,                    nullptr,    "Материал обмоток"},
    {"GroupBox1",     K::Group,       "TabSheet2",  16,   8, 289, 441, Sans,  kBold,                    nullptr,    "Исходные данные"},
    {"Label51",       K::Label,       "GroupBox1",  16,  31, 201,  33, Sans,  kWordWrap},
    // Narrower than its first design: in the sans fallback its unit would wrap under edpJ2.
    {"Label52",       K::Label,       "GroupBox1",  16,  86, 201,  33, Sans,  kWordWrap},
    {"Label50",       K::Label,       "GroupBox1",  16, 142,   0,   0, Mono,  kNoFlags},
    {"Label56",       K::Label,       "GroupBox1",  12, 198,   0,   0, Mono,  kNoFlags},
    {"Label47",       K::Label,       "GroupBox1",  12, 248, 189,  33, Mono,  kWordWrap},
    {"Label40",       K::Label,       "GroupBox1",  12, 310,   0,   0, Mono,  kNoFlags},
    {"Label57",       K::Label,       "GroupBox1",  16, 366,   0,   0, Mono,  kNoFlags},
    {"edpJ1",         K::Field,       "GroupBox1", 231,  33,  33,  21, Sans,  kNoFlags,                 nullptr,    "Label51"},
    {"edpJ2",         K::Field,       "GroupBox1", 231,  88,  33,  21, Sans,  kNoFlags,                 nullptr,    "Label52"},
    {"edB",           K::Field,       "GroupBox1", 231, 143,  33,  21, Sans,  kNoFlags,                 nullptr,    "Label50"},
    {"edKPD",         K::Field,       "GroupBox1", 231, 198,  33,  21, Sans,  kNoFlags,                 nullptr,    "Label56"},
    {"edKc",          K::Field,       "GroupBox1", 231, 252,  33,  21, Sans,  kNoFlags,                 nullptr,    "Label47"},
    {"edKm",          K::Field,       "GroupBox1", 231, 307,  33,  21, Sans,  kNoFlags,                 nullptr,    "Label40"},
    {"edF",           K::Field,       "GroupBox1", 231, 362,  33,  21, Sans,  kNoFlags,                 nullptr,    "Label57"},
    {"rbCuprum",      K::Radio,       "TabSheet2", 336,  40, 113,  17, Sans,  kNoFlags},
    {"rbAluminium",   K::Radio,       "TabSheet2", 336,  80, 113,  17, Sans,  kNoFlags},

    // Page "Вспомогательный расчет": no hints here.
    {"GroupBox5",     K::Group,       "TabSheet3",   8,   8, 489, 441, Sans,  kBold,                    nullptr,    "Расчет параметров провода"},
    {"Label18",       K::Label,       "GroupBox5", 120,  58,   0,   0, Mono,  kNoFlags},
    {"Label19",       K::Label,       "GroupBox5", 120, 106,   0,   0, Mono,  kNoFlags},
    {"Label20",       K::Label,       "GroupBox5", 120, 155,   0,   0, Mono,  kNoFlags},
    {"Label25",       K::Label,       "GroupBox5", 120, 203,   0,   0, Mono,  kNoFlags},
    {"Label26",       K::Label,       "GroupBox5", 120, 251,   0,   0, Mono,  kNoFlags},
    {"edSe4enie",     K::Field,       "GroupBox5", 264,  56,  81,  21, Sans,  kNoFlags,                 nullptr,    "Label18"},
    {"edDiametr",     K::Field,       "GroupBox5", 264, 104,  81,  21, Sans,  kNoFlags,                 nullptr,    "Label19"},
    {"edDlina",       K::Field,       "GroupBox5", 264, 152,  81,  21, Sans,  kNoFlags,                 nullptr,    "Label20"},
    {"edMassa",       K::Field,       "GroupBox5", 264, 200,  81,  21, Sans,  kNoFlags,                 nullptr,    "Label25"},
    {"edSoprotivlenie", K::Field,     "GroupBox5", 264, 248,  81,  21, Sans,  kNoFlags,                 nullptr,    "Label26"},
    {"Button1",       K::Button,      "GroupBox5", 120, 304, 225,  41, Sans,  kNoFlags},
};

constexpr std::array<int, 7> kRowRule{};

const GridColumnLayout kColumns[] = {
    // prefix    left width tops of rows 1 to 7                 head       hint
    {"edU2_",     16, 45, {48, 72, 95, 119, 143, 166, 190},    "Label49"},
    {"edI2_",     96, 35, {49, 73, 96, 120, 144, 167, 191},    "Label48"},
    {"edw2_",    163, 49, kRowRule,                              "Label6"},
    {"eds2_",    227, 40, kRowRule,                              "Label7"},
    {"edd2_",    281, 44, kRowRule,                              "Label8"},
    {"eddl2_",   338, 40, kRowRule,                              "Label58"},
    {"edm2_",    394, 40, kRowRule,                              "Label10", kHintMass2},
    {"edr2_",    450, 43, kRowRule,                              "Label15", kHintR2},
};
// clang-format on

} // namespace

std::span<const LayoutRow> layoutRows() { return kRows; }

std::span<const GridColumnLayout> gridColumns() { return kColumns; }

} // namespace toroid
