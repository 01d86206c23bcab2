#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Code pages of files made on Cyrillic Windows: data files in Windows-1251, ZIP entry names
// in CP866. Decoded at the boundary; strings are Unicode inside.
namespace kelvo {

QString decodeWindows1251(QByteArrayView bytes);
QString decodeCp866(QByteArrayView bytes);

// Characters that Windows-1251 lacks become HTML character references (&#937;), so the result
// stays exact inside an HTML page that declares windows-1251.
QByteArray encodeWindows1251ForHtml(QStringView text);
// Characters that Windows-1251 lacks become "?"; `lossless` tells whether any did.
QByteArray encodeWindows1251(QStringView text, bool *lossless = nullptr);

bool isValidUtf8(QByteArrayView bytes);
bool hasUtf8ByteOrderMark(QByteArrayView bytes);

enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Windows1251 };

// The length of the byte order mark (UTF-8, UTF-16LE or UTF-16BE) that `bytes` start with; 0
// without one.
qsizetype byteOrderMarkLength(QByteArrayView bytes);

// Bytes that are UTF-8 without saying so: valid UTF-8, and not plain ASCII (which every code page
// reads alike).
bool looksLikeUtf8(QByteArrayView bytes);

// The encoding of a text data file: the one its byte order mark names, else UTF-8 when the bytes
// look like it (an editor that saved without the mark), else Windows-1251.
TextEncoding guessTextEncoding(QByteArrayView bytes);

// A text data file decoded as guessTextEncoding says, without its byte order mark.
QString decodeDataText(QByteArrayView bytes);

} // namespace kelvo
