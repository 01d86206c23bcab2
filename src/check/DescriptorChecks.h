#pragma once

#include <QString>

namespace kelvo {

class TLabWork;

namespace check {

class CheckContext;

// Checks the descriptor: its header, every chapter section (type, keys, values) and the files
// each chapter names, through the checks of its kind.
void checkDescriptor(CheckContext &context, const TLabWork &labWork, const QString &shown);

} // namespace check

} // namespace kelvo
