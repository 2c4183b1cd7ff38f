// The console dialogue of the sunrise/sunset calculator.
#pragma once

namespace horizal {

// Runs passes on standard input and output: banner, seven questions, report,
// then one key, Enter starting again. Ends at any other key or at the end of
// input. Keys come from the keyboard when standard input is a terminal;
// otherwise each key answer is one line, its first character, empty for Enter.
void run_dialogue();

}  // namespace horizal
