#pragma once
// Where the console's controls lie, in pixels of its client area (353 x 173
// when narrow). The console widens to the right to show the ticket preview;
// the preview area's places are kept here with the rest.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace ConsoleLayout {

constexpr int ClientWidth = 353;
constexpr int ClientHeight = 173;
// The outer width, frame included: 5385 and 9000 twips at 96 dots per inch.
constexpr int NarrowOuterWidth = 359;
constexpr int WideOuterWidth = 600;

// The two route-entry frames Frame1(0) (digit lists) and Frame1(1) (keypad)
// lie on each other.
constexpr QRect EntryFrame{2, -4, 133, 175};

// Inside the digit-list frame.
constexpr QRect ListTitle{6, 8, 121, 20};      // Label5 「系統設定」
constexpr QRect RouteCaption{6, 32, 60, 14};   // Label6 「系　統」
constexpr QRect SectionCaption{6, 84, 60, 14}; // Label7 「区間」
constexpr QRect ListBar{4, 76, 125, 4};        // Picture1
constexpr QRect ListReset{4, 140, 125, 28};    // Command1(0)
constexpr int DigitListWidth = 25;
constexpr int DigitListHeight = 24;
constexpr int DigitListPitch = 26;
// List2(i), the five route digits, and List3(i), the three section digits.
constexpr QRect routeList(int i) {
    return QRect(3 + i * DigitListPitch, 48, DigitListWidth, DigitListHeight);
}
constexpr QRect sectionList(int i) {
    return QRect(3 + i * DigitListPitch, 100, DigitListWidth, DigitListHeight);
}

// Inside the keypad frame.
constexpr QRect DisplayBox{4, 10, 125, 30}; // Label9
// Label2(0..2): route, "-", section.
constexpr QRect Display[3] = {QRect(8, 14, 64, 22), QRect(72, 14, 12, 22), QRect(84, 14, 40, 22)};
constexpr int KeyLeft = 21;
constexpr int KeyTop = 43;
constexpr int KeyWidth = 30;
constexpr int KeyHeight = 26;
constexpr QRect KeypadReset{4, 149, 125, 22}; // Command1(1)
// CommandButton1(index) at row and column of the pad; the "0" key is one
// pixel taller.
constexpr QRect key(int row, int column, int index) {
    return QRect(KeyLeft + column * KeyWidth, KeyTop + row * KeyHeight, KeyWidth,
                 index == 0 ? KeyHeight + 1 : KeyHeight);
}

// Display clear and stepping.
constexpr QRect DisplayClear{138, 4, 91, 24};                                     // Check1
constexpr QRect StepButton[2] = {QRect(138, 30, 43, 50), QRect(183, 30, 46, 50)}; // Command2

// The groups.
constexpr QPoint TapePlace{139, 84};      // grpK_Tape
constexpr QPoint BacklightPlace{245, 24}; // 「バックライト」
constexpr QRect Frame6{249, 72, 102, 72};
constexpr QRect LateNight{3, 52, 96, 17}; // Check2, inside Frame6
// Inside Frame6 above the late-night box: the captions 「ｽｸﾛｰﾙ速度」 and
// 「ｽｸﾛｰﾙ間隔」, the value displays Label1(i) and the bars HScroll1(i).
constexpr QRect ScrollCaption[2] = {QRect(3, 2, 60, 12), QRect(3, 26, 60, 12)};
constexpr QRect ScrollDisplay[2] = {QRect(62, 1, 37, 13), QRect(62, 25, 37, 13)};
constexpr QRect ScrollBar[2] = {QRect(3, 14, 96, 10), QRect(3, 38, 96, 10)};
constexpr QRect Settings{249, 148, 50, 22}; // Command4 「設定...」
constexpr QRect Version{301, 148, 50, 22};  // Command8 「ﾊﾞｰｼﾞｮﾝ」

// The preview toggle and the preview area, seen when the console is wide.
constexpr QRect PreviewToggle{329, 3, 22, 20}; // Check4
constexpr QPoint PreviewCaption{358, 9};       // 「整理券プレビュー」
constexpr QSize PreviewCaptionSize{150, 14};
constexpr QRect PreviewPicture{361, 26, 220, 93}; // picSeirikenPrev
constexpr QRect CompanyList{362, 144, 200, 20};   // Combo1

} // namespace ConsoleLayout
