#include "chips/catalogue.h"

#include "common/target_params.h"

namespace korvex {
namespace {

// 0 "V850xx/76Fxx"
constexpr std::string_view kChips0[] = {
    "uPD76F0168GC-701",
    "uPD76F0168GC-702",
    "uPD76F0168GC-703",
};
// 1 "V850E/IF3-IG3"
constexpr std::string_view kChips1[] = {
    "uPD70F3451",
    "uPD70F3452",
    "uPD70F3453",
    "uPD70F3454",
};
// 2 "V850ES/Kx2"
constexpr std::string_view kChips2[] = {
    "uPD70F3726x", "uPD70F3728x", "uPD70F3729x", "uPD70F3731x", "uPD70F3732x", "uPD70F3733x", "uPD70F3734x",
};
// 3 "V850ES/Hx2"
constexpr std::string_view kChips3[] = {
    "uPD70F3700x", "uPD70F3701x", "uPD70F3702x", "uPD70F3703x", "uPD70F3704x", "uPD70F3706x",
    "uPD70F3707x", "uPD70F3709x", "uPD70F3710x", "uPD70F3711x", "uPD70F3712x",
};
// 4 "V850ES/Ix2/Jx2"
constexpr std::string_view kChips4[] = {
    "uPD70F3329", "uPD70F3713", "uPD70F3714", "uPD70F3715", "uPD70F3716", "uPD70F3717", "uPD70F3718",
    "uPD70F3719", "uPD70F3720", "uPD70F3721", "uPD70F3722", "uPD70F3723", "uPD70F3724",
};
// 5 "V850ES/Jx3x"
constexpr std::string_view kChips5[] = {
    "uPD70F3745x", "uPD70F3746x", "uPD70F3763x", "uPD70F3764x", "uPD70F3768x", "uPD70F3769x", "uPD70F3760x",
    "uPD70F3761x", "uPD70F3762x", "uPD70F3770x", "uPD70F3765x", "uPD70F3766x", "uPD70F3767x", "uPD70F3771x",
};
// 6 "V850ES/Jx3-E"
constexpr std::string_view kChips6[] = {
    "uPD70F3778x", "uPD70F3779x", "uPD70F3780x", "uPD70F3781x", "uPD70F3782x", "uPD70F3783x", "uPD70F3784x",
    "uPD70F3785x", "uPD70F3786x", "uPD70F3826x", "uPD70F3827x", "uPD70F3828x", "uPD70F3829x", "uPD70F3830x",
    "uPD70F3831x", "uPD70F3832x", "uPD70F3833x", "uPD70F3834x", "uPD70F3835x", "uPD70F3836x", "uPD70F3837x",
};
// 7 "V850ES/Jx3-L"
constexpr std::string_view kChips7[] = {
    "uPD70F3735x", "uPD70F3736x", "uPD70F3737x", "uPD70F3738x", "uPD70F3794x", "uPD70F3795x",
    "uPD70F3796x", "uPD70F3797x", "uPD70F3798x", "uPD70F3799x", "uPD70F3800x", "uPD70F3801x",
    "uPD70F3802x", "uPD70F3803x", "uPD70F3804x", "uPD70F3805x", "uPD70F3806x", "uPD70F3807x",
    "uPD70F3808x", "uPD70F3838x", "uPD70F3839x", "uPD70F3840x",
};
// 8 "V850ES/Sx3"
constexpr std::string_view kChips8[] = {
    "uPD70F3333(A)", "uPD70F3334(A)", "uPD70F3335(A)", "uPD70F3336(A)", "uPD70F3340(A)", "uPD70F3341(A)",
    "uPD70F3342(A)", "uPD70F3343(A)", "uPD70F3350(A)", "uPD70F3351(A)", "uPD70F3352(A)", "uPD70F3353(A)",
    "uPD70F3344(A)", "uPD70F3345(A)", "uPD70F3346(A)", "uPD70F3347(A)", "uPD70F3348(A)", "uPD70F3354(A)",
    "uPD70F3355(A)", "uPD70F3356(A)", "uPD70F3357(A)", "uPD70F3358(A)", "uPD70F3364(A)", "uPD70F3365(A)",
    "uPD70F3366(A)", "uPD70F3367(A)", "uPD70F3368(A)",
};
// 9 "V850ES/Fx2"
constexpr std::string_view kChips9[] = {
    "uPD70F3231x", "uPD70F3232x", "uPD70F3233x", "uPD70F3234x", "uPD70F3235x", "uPD70F3236x",
    "uPD70F3237x", "uPD70F3238x", "uPD70F3239x", "uPD70F3235x", "uPD70F3134x",
};
// 10 "V850ES/Fx3"
constexpr std::string_view kChips10[] = {
    "uPD70F3370x", "uPD70F3371x", "uPD70F3372x", "uPD70F3373x", "uPD70F3374x", "uPD70F3375x",
    "uPD70F3376x", "uPD70F3377x", "uPD70F3378x", "uPD70F3379x", "uPD70F3380x", "uPD70F3381x",
    "uPD70F3382x", "uPD70F3383x", "uPD70F3384x", "uPD70F3385x",
};
// 11 "V850ES/Fx3-L"
constexpr std::string_view kChips11[] = {
    "uPD70F3610x", "uPD70F3611x", "uPD70F3612x", "uPD70F3613x", "uPD70F3614x",
    "uPD70F3615x", "uPD70F3616x", "uPD70F3617x", "uPD70F3618x", "uPD70F3619x",
    "uPD70F3620x", "uPD70F3621x", "uPD70F3622x", "uPD70F3624x", "uPD70F3634x",
};
// 12 "V850E/RG3"
constexpr std::string_view kChips12[] = {
    "uPD70F3464x", "uPD70F3465x", "uPD70F3466x", "uPD70F3469x", "uPD70F3470x", "uPD70F3471x", "uPD70F3472x",
};
// 13 "V850E/Sx3_H"
constexpr std::string_view kChips13[] = {
    "uPD70F3474x", "uPD70F3475x", "uPD70F3476x", "uPD70F3477x", "uPD70F3478x", "uPD70F3479x", "uPD70F3480x",
    "uPD70F3481x", "uPD70F3482x", "uPD70F3486x", "uPD70F3487x", "uPD70F3488x", "uPD70F3913x", "uPD70F3924x",
    "uPD70F3925x", "uPD70F3926x", "uPD70F3927x", "uPD70F3931x", "uPD70F3932x", "uPD70F3933x", "uPD70F3934x",
    "uPD70F3935x", "uPD70F3936x", "uPD70F3937x", "uPD70F3938x", "uPD70F3939x",
};
// 14 "V850E-RS1"
constexpr std::string_view kChips14[] = {
    "uPD70F3402x",
    "uPD70F3403x",
};
// 15 "V850E/DG3"
constexpr std::string_view kChips15[] = {
    "uPD70F3416x", "uPD70F3417x", "uPD70F3421x", "uPD70F3422x", "uPD70F3423x",
    "uPD70F3424x", "uPD70F3425x", "uPD70F3426x", "uPD70F3427x",
};
// 16 "V850ES/Hx3"
constexpr std::string_view kChips16[] = {
    "uPD70F3747x", "uPD70F3750x", "uPD70F3752x", "uPD70F3755x", "uPD70F3757x",
};
// 17 "V850E2/Fx4"
constexpr std::string_view kChips17[] = {
    "uPD70F3548x", "uPD70F3549x", "uPD70F3550x", "uPD70F3551x", "uPD70F3552x", "uPD70F3553x", "uPD70F3554x",
    "uPD70F3555x", "uPD70F3556x", "uPD70F3557x", "uPD70F3558x", "uPD70F3559x", "uPD70F3560x", "uPD70F4000x",
    "uPD70F4001x", "uPD70F4002x", "uPD70F4003x", "uPD70F4004x", "uPD70F4005x", "uPD70F4006x", "uPD70F4007x",
    "uPD70F4008x", "uPD70F4009x", "uPD70F4010x", "uPD70F4011x", "uPD70F4012x",
};
// 18 "V850E2/Fx4-L"
constexpr std::string_view kChips18[] = {
    "uPD70F3570x", "uPD70F3571x", "uPD70F3572x", "uPD70F3573x", "uPD70F3574x", "uPD70F3575x", "uPD70F3576x",
    "uPD70F3577x", "uPD70F3578x", "uPD70F3579x", "uPD70F3580x", "uPD70F3581x", "uPD70F3582x", "uPD70F3583x",
    "uPD70F3584x", "uPD70F3585x", "uPD70F3586x", "uPD70F3587x", "uPD70F3588x", "uPD70F3589x",
};
// 19 "V850E2/Fx4-G"
constexpr std::string_view kChips19[] = {
    "uPD70F4177GK",
    "uPD70F4178GK",
    "uPD70F4177GC",
    "uPD70F4180GC",
};
// 20 "其他特殊型号"
constexpr std::string_view kChips20[] = {
    "uPD70F3624", "uPD70F3634", "uPD70F3000", "uPD70F3630",
    "uPD70F3632", "uPD70F3633", "uPD70F3626", "uPD70F3485",
};
// 21 "M16C/R32Cxx"
constexpr std::string_view kChips21[] = {
    "R5F64514xFD", "R5F6451MxFD", "R5F64515xFD", "R5F6451NxFD", "R5F64524xFD", "R5F6452MxFD",
    "R5F64525xFD", "R5F6452NxFD", "R5F64534xFD", "R5F6453MxFD", "R5F64535xFD", "R5F6453NxFD",
    "R5F64561xFD", "R5F6456FxFD", "R5F64562xFD", "R5F6456GxFD", "R5F64563xFD", "R5F6456HxFD",
    "R5F64571xFD", "R5F6457FxFD", "R5F64572xFD", "R5F6457GxFD", "R5F64573xFD", "R5F6457HxFD",
};

}  // namespace

const std::array<ChipSeries, kSeriesCount> kSeries = {{
    {"V850xx/76Fxx", 0xB0, kFamilyV850, kChips0},   {"V850E/IF3-IG3", 0x90, kFamilyV850, kChips1},
    {"V850ES/Kx2", 0x93, kFamilyV850, kChips2},     {"V850ES/Hx2", 0x91, kFamilyV850, kChips3},
    {"V850ES/Ix2/Jx2", 0x92, kFamilyV850, kChips4}, {"V850ES/Jx3x", 0x94, kFamilyV850, kChips5},
    {"V850ES/Jx3-E", 0x94, kFamilyV850, kChips6},   {"V850ES/Jx3-L", 0x94, kFamilyV850, kChips7},
    {"V850ES/Sx3", 0x95, kFamilyV850, kChips8},     {"V850ES/Fx2", 0x96, kFamilyV850, kChips9},
    {"V850ES/Fx3", 0x97, kFamilyV850, kChips10},    {"V850ES/Fx3-L", 0x98, kFamilyV850, kChips11},
    {"V850E/RG3", 0x99, kFamilyV850, kChips12},     {"V850E/Sx3_H", 0x9E, kFamilyV850, kChips13},
    {"V850E-RS1", 0x9A, kFamilyV850, kChips14},     {"V850E/DG3", 0x9B, kFamilyV850, kChips15},
    {"V850ES/Hx3", 0x9D, kFamilyV850, kChips16},    {"V850E2/Fx4", 0xC0, kFamilyV850, kChips17},
    {"V850E2/Fx4-L", 0xC2, kFamilyV850, kChips18},  {"V850E2/Fx4-G", 0xC4, kFamilyV850, kChips19},
    {"其他特殊型号", 0xFF, kFamilyV850, kChips20},  {"M16C/R32Cxx", 0x00, kFamilyM16CR32C, kChips21},
}};

std::vector<ChipLocation> FindChip(std::string_view name) {
  std::vector<ChipLocation> found;
  for (int s = 0; s < kSeriesCount; ++s)
    for (size_t i = 0; i < kSeries[s].chips.size(); ++i)
      if (kSeries[s].chips[i] == name) found.push_back({s, static_cast<int>(i)});
  return found;
}

std::string_view ChipName(ChipLocation at) { return kSeries[at.series].chips[at.index]; }

std::vector<ChipLocation> AllChips() {
  std::vector<ChipLocation> all;
  for (int s = 0; s < kSeriesCount; ++s)
    for (size_t i = 0; i < kSeries[s].chips.size(); ++i) all.push_back({s, static_cast<int>(i)});
  return all;
}

}  // namespace korvex
