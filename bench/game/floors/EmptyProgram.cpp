// The floor of a headless run's start-up: a program that does nothing, loaded and ended by the
// same loader (StartupBench.cpp's HeadlessFirstFrame/floor).
int main() {}
