//# allFunctionsCalledOnLoad
// The line above asks the browser to compile every function of this script
// at once, while the script still streams in, off the page's own thread:
// nearly all of them run before the program's first wait for input, and
// compiled one by one at their first call they would hold up the start.
