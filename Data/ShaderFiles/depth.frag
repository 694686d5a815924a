#version 330 core
// Only depth is written: the lit pass after it shades each pixel once.
void main() {
}
