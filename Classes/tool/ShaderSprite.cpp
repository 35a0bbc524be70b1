/*
 * Builds a sprite's own shader program and queues its drawing as a custom render command.
 * initShaderSprite() takes the frame, builds the program and registers the foreground listener;
 * draw() then queues onDraw(), which sets the uniforms when the renderer runs the command.
 * Subclasses supply the fragment source and their own uniforms.
 */
#include "tool/ShaderSprite.h"

#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/GLProgram.h"
#include "log/PlatformLog.h"
#include "engine/Renderer.h"

engine::GLProgram* ShaderSprite::buildProgram(const char* fragmentSource) {
    engine::GLProgram* program = engine::GLProgram::createWithByteArrays(
        engine::GLProgram::POSITION_TEXTURE_COLOR_VERT, fragmentSource);
    if (!program) return nullptr;
    // Attribute locations take effect only at link time, so the bindings come before link().
    program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_POSITION,
                                engine::GLProgram::VERTEX_ATTRIB_POSITION);
    program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_COLOR,
                                engine::GLProgram::VERTEX_ATTRIB_COLOR);
    program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_TEX_COORD,
                                engine::GLProgram::VERTEX_ATTRIB_TEX_COORD);
    if (!program->link()) PLOG_E("ShaderSprite", "shader program failed to link");
    program->updateUniforms();
    return program;
}

bool ShaderSprite::initShaderSprite(const std::string& frameName) {
    if (!initWithSpriteFrameName(frameName)) return false;
    initShader();
    setBackgroundNotification();
    return true;
}

void ShaderSprite::initShader() {
    // A subclass must have set fragSource by now.
    engine::GLProgram* program = buildProgram(fragSource);
    if (!program) {
        PLOG_E("ShaderSprite", "shader program could not be built");
        return;
    }
    setGLProgram(program);
    // Runs after setGLProgram(), so the subclass can reach the new program through the sprite.
    buildCustomUniforms();
}

void ShaderSprite::setBackgroundNotification() {
    auto* listener = engine::EventListenerCustom::create("event_come_to_foreground", [this](engine::EventCustom*) {
        // The graphics context is new after a return to the foreground.
        setGLProgram(nullptr);
        // The old program is dropped first, so a failed rebuild leaves none behind and onDraw()
        // draws nothing.
        initShader();
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void ShaderSprite::draw(engine::Renderer* renderer, const engine::AffineTransform&, uint32_t) {
    if (!renderer) return;
    customCommand.init(getGlobalZOrder());
    // The command is a member because the renderer gets its address and runs it after draw() has
    // returned.
    customCommand.func = [this, renderer] { onDraw(renderer); };
    renderer->addCommand(&customCommand);
}

void ShaderSprite::onDraw(engine::Renderer* renderer) {
    engine::GLProgram* program = getGLProgram();
    if (!program) return;
    program->use();
    program->setUniformsForBuiltins();
    setCustomUniforms();
    renderer->addDrawnBatches(1);
    renderer->addDrawnVertices(4);
}
