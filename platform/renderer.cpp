/*
 * Holds the root factory until the host calls MakeRoot, and queues textures for upload, building
 * missing mip levels first for sources that use them.
 */
#include "platform/renderer.h"

#include <cassert>

#include "platform/mip_chain.h"
#include "platform/texture.h"

namespace platform {

void GpuRenderer::Create(RootFactory make_root, const Rect& viewport) {
    assert(make_root && "the renderer needs a root factory");
    make_root_ = std::move(make_root);
    viewport_ = viewport;
}

void GpuRenderer::MakeRoot() {
    assert(RootPending());
    root_ = make_root_();
    // Comes after root_ is set, so listeners find root() ready.
    rootCreated.Emit();
}

void GpuRenderer::PreloadWithMipmaps(TextureSource& source, Workers& workers) {
    if (source.mipmaps() && source.mipChain().empty()) source.SetMipChain(MakeMipChain(source.data(), source.width(), source.gpuRows(), &workers));
    Preload(&source);
}

}  // namespace platform
