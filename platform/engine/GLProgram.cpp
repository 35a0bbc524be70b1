/*
 * Keeps the state a shader program would have without calling the graphics library. Sources go in
 * through createWithByteArrays(), and attribute bindings, uniform names and uniform values then
 * collect in three lists searched from the front. A uniform is set in two steps:
 * getUniformLocation() turns its name into a number, and the setters pass that number to
 * recordValue().
 */
#include "engine/GLProgram.h"

#include "log/PlatformLog.h"

#include <algorithm>

namespace engine {

const char* const GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* const GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* const GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";

// The attributes here spell out the same names as the three constants above, and the fragment
// shader declares the same two varyings, so a rename has to be made in all of these places.
const char* const GLProgram::POSITION_TEXTURE_COLOR_VERT =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "attribute vec4 a_color;\n"
    "uniform mat4 u_MVPMatrix;\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "    gl_Position = u_MVPMatrix * a_position;\n"
    "    v_fragmentColor = a_color;\n"
    "    v_texCoord = a_texCoord;\n"
    "}\n";

const char* const GLProgram::POSITION_TEXTURE_COLOR_FRAG =
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() {\n"
    "    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);\n"
    "}\n";

GLProgram* GLProgram::createWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    if (!vertexSource || !*vertexSource || !fragmentSource || !*fragmentSource) {
        PLOG_E("engine", "shader program: empty source");
        return nullptr;
    }
    GLProgram* p = new GLProgram();
    p->vertexSource_ = vertexSource;
    p->fragmentSource_ = fragmentSource;
    p->autorelease();
    return p;
}

void GLProgram::bindAttribLocation(const std::string& name, unsigned index) {
    for (auto& a : attributes_) {
        if (a.first == name) {
            a.second = index;
            return;
        }
    }
    attributes_.emplace_back(name, index);
}

int GLProgram::getAttribLocation(const std::string& name) const {
    for (const auto& a : attributes_)
        if (a.first == name) return static_cast<int>(a.second);
    return -1;
}

// A location is the name's index in uniforms_, so entries must never be removed or reordered.
// Asking for "u_a", "u_b" and "u_a" again on a new program gives 0, 1, 0. An unknown name is
// added, so the result is never -1.
int GLProgram::getUniformLocation(const std::string& name) {
    auto it = std::find(uniforms_.begin(), uniforms_.end(), name);
    if (it != uniforms_.end()) return static_cast<int>(it - uniforms_.begin());
    uniforms_.push_back(name);
    return static_cast<int>(uniforms_.size() - 1);
}

bool GLProgram::link() {
    linked_ = true;
    return true;
}

// Holds one entry per location, replaced on each later set. A negative location is ignored, as
// OpenGL does with -1.
void GLProgram::recordValue(int location, std::vector<float> values) {
    if (location < 0) return;
    for (auto& v : values_) {
        if (v.location == location) {
            v.values = std::move(values);
            return;
        }
    }
    values_.push_back(UniformValue{location, std::move(values)});
}

void GLProgram::setUniformLocationWith1f(int location, float v) { recordValue(location, {v}); }
void GLProgram::setUniformLocationWith2f(int location, float a, float b) { recordValue(location, {a, b}); }
void GLProgram::setUniformLocationWith4f(int location, float a, float b, float c, float d) {
    recordValue(location, {a, b, c, d});
}
// Stored as a float like the others, so whole numbers beyond 16,777,216 may be rounded.
void GLProgram::setUniformLocationWith1i(int location, int v) {
    recordValue(location, {static_cast<float>(v)});
}

} // namespace engine
