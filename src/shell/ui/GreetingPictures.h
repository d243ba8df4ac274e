#pragma once
// The pictures of the title window and the backdrop, drawn by the program itself.
#include <QPixmap>

namespace morva {

// The title picture: the program's name over a stylised controller board.
QPixmap TitlePicture();
// The backdrop's smaller emblem.
QPixmap BackdropPicture();

} // namespace morva
