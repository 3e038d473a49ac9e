#pragma once

// Every line the program logs through Qt passes LogScrubber before it reaches any output: a
// message handler that scrubs and hands the clean line to the handler installed before it.
// Installed first thing in main, so that handlers installed later (the error hooks) chain to it
// and whatever they print or keep goes through it too.
namespace ScrubbedLog {

// Once per process; later calls do nothing.
void install();

} // namespace ScrubbedLog
