#version 330 core
uniform vec4 line_color;
out vec4 FragColor;
void main() {
    FragColor = line_color;
}
