// Leaks the sanitizer builds of this test program should not report: the system bus
// library that SDL starts with its video keeps a read buffer it never frees.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
