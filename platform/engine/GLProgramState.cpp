/*
 * Collects uniform values by name and holds a reference to their program for as long as the state
 * lives. The setters all go through set(), and nothing here passes the values on to the program.
 */
#include "engine/GLProgramState.h"

#include "engine/GLProgram.h"

namespace engine {

GLProgramState* GLProgramState::create(GLProgram* program) {
    if (!program) return nullptr;
    GLProgramState* s = new GLProgramState();
    s->program_ = program;
    program->retain();
    s->autorelease();
    return s;
}

GLProgramState::~GLProgramState() {
    if (program_) program_->release();
}

// names_ and values_ run in parallel: index i in one belongs to index i in the other, so both must
// grow together. Setting a name again replaces its whole value, even with a different number of
// floats.
void GLProgramState::set(const std::string& name, std::vector<float> values) {
    for (size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) {
            values_[i] = std::move(values);
            return;
        }
    }
    names_.push_back(name);
    values_.push_back(std::move(values));
}

void GLProgramState::setUniformFloat(const std::string& name, float v) { set(name, {v}); }
void GLProgramState::setUniformVec2(const std::string& name, float x, float y) { set(name, {x, y}); }
void GLProgramState::setUniformVec4(const std::string& name, float x, float y, float z, float w) {
    set(name, {x, y, z, w});
}
void GLProgramState::setUniformInt(const std::string& name, int v) { set(name, {static_cast<float>(v)}); }

std::vector<float> GLProgramState::getUniform(const std::string& name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return values_[i];
    return {};
}

} // namespace engine
