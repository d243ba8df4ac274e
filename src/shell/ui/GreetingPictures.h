#pragma once
// The pictures of the title window and the backdrop, drawn by the program itself.
#include <QIcon>
#include <QPixmap>

namespace morva {

// The title picture: the program's name over a stylised controller board.
QPixmap TitlePicture();
// Where the title picture writes its tagline, along the foot of the picture above the strip the
// About box's button takes.
QRect TitleTagline();
// The backdrop's smaller emblem.
QPixmap BackdropPicture();
// The program's icon: the board of the title picture, at the sizes windows show.
QIcon ProgramIcon();

} // namespace morva
