#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// One palette for every picture: calm teal and blue, one warm accent, soft neutrals.
namespace qk::assets::theme {

inline const QColor ink(31, 58, 95);        // dark text
inline const QColor paper(249, 243, 238);   // common panel colour, also the option buttons' back colour
inline const QColor white(255, 255, 255);

inline const QColor tealLight(111, 203, 190);
inline const QColor teal(42, 157, 143);
inline const QColor tealDark(29, 115, 105);

inline const QColor blueLight(128, 178, 230);
inline const QColor blue(61, 125, 202);
inline const QColor blueDark(40, 90, 155);

inline const QColor warmLight(248, 186, 110); // the accent: what invites a click
inline const QColor warm(240, 138, 75);
inline const QColor warmDark(205, 100, 45);

inline const QColor coralLight(250, 214, 205);
inline const QColor coral(214, 88, 78);

inline const QColor leafLight(150, 205, 120); // edition L028's own accent
inline const QColor leaf(92, 165, 80);
inline const QColor leafDark(62, 125, 58);

inline const QColor greyText(128, 137, 148);
inline const QColor greyFill(236, 238, 241);
inline const QColor greyLine(201, 207, 214);

// The Windows fonts the design names, by their stand-ins on our systems.
enum class Face {
    Kai,  // 標楷體
    Ming, // 新細明體
    Hei,  // 微軟正黑體
};

QString familyOf(Face face);
QFont font(Face face, int pixelSize, bool bold = false);

} // namespace qk::assets::theme
