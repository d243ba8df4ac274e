#pragma once
// A line of the settings file as it stands in the file. The file holds one character a byte
// (Latin-1) and ends each line with CR LF, so a value with a line break or with a character
// beyond Latin-1 cannot stand in it as it is: a line break would end the line there (and a
// "[" after it would start a section), a character beyond Latin-1 would come back as "?".
//
// Such a value is written as "@Utf8(", its UTF-8 bytes, and ")", where every byte outside the
// printable ASCII characters (and "%" itself) is "%" and two hex digits:
// "TXMSG3=@Utf8(%E2%82%AC 5%0D%0Aend)" holds "TXMSG3=€ 5", a line break and "end". Every other
// value is written as it stands, byte for byte as earlier versions wrote it, so a file that they
// wrote reads as it did. A value that itself starts with "@Utf8(" is written in the escaped form
// too, so that it reads back as it was; on reading, only a value in the exact form ("%" always
// with two hex digits, nothing but printable ASCII, whole UTF-8 characters, the closing ")") is
// turned back, any other is taken as it stands. The value is the text after the line's first
// "="; a line without a key before an "=" is treated as one value.
#include <QString>

namespace morva {

// The line as it is written into the file: Latin-1 characters only, no line break.
QString IniLineToFile(const QString& line);
// The line as read from the file, turned back into the line that was written.
QString IniLineFromFile(const QString& line);

} // namespace morva
