#pragma once

#include <QString>

namespace kelvo {

class TIniFile;
class TExperimentChapter;

namespace check {

class CheckContext;

// Checks an experiment chapter's schema file: its header, variants, devices and pictures, and the
// value texts the variants give the measurement devices.
void checkExperiment(CheckContext &context, const TIniFile &descriptor, const QString &descriptorShown,
    const TExperimentChapter &chapter);

} // namespace check

} // namespace kelvo
