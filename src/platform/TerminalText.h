#pragma once

#include <QString>
#include <QStringView>

#include <cstdio>

namespace kelvo {

// Text for a terminal, where a package's names and values may end up: control characters (C0
// but line feed and tab, DEL and C1) and the characters that reorder a line (bidirectional
// embeddings, overrides and isolates) are written as \uXXXX. Text from a package then cannot
// move the cursor, clear the screen, set the window's title or hide a line; and the escapes are
// JSON's own, so a JSON document stays one.
QString escapeControlCharacters(QStringView text);

// Writes `text` and a line feed to `stream` (standard output or error), escaped as above. A
// reader that stops reading does not keep a run that is being stopped from cleaning up.
void writeTerminalLine(std::FILE *stream, const QString &text);

} // namespace kelvo
