#pragma once
// A program with the uniform values set on it by name (recorded).
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace engine {

class GLProgram;

class GLProgramState : public Ref {
public:
    // Null when the program is null.
    static GLProgramState* create(GLProgram* program);
    ~GLProgramState() override;

    GLProgram* getGLProgram() const { return program_; }
    void setUniformFloat(const std::string& name, float v);
    void setUniformVec2(const std::string& name, float x, float y);
    void setUniformVec4(const std::string& name, float x, float y, float z, float w);
    void setUniformInt(const std::string& name, int v);
    // The values last set under the name; empty when never set.
    std::vector<float> getUniform(const std::string& name) const;
    const std::vector<std::string>& uniformNames() const { return names_; }

private:
    GLProgramState() = default;
    void set(const std::string& name, std::vector<float> values);

    GLProgram* program_ = nullptr;
    std::vector<std::string> names_;
    std::vector<std::vector<float>> values_;
};

} // namespace engine
