// The window's renderer: SDL's software renderer where the accelerated one would be a GL that draws on
// the CPU anyway, the accelerated one on a real GPU, and SDL_RENDER_DRIVER over both.

#include <gtest/gtest.h>

#include "RendererChoice.h"

namespace lh::test {

TEST(RendererChoice, SoftwareOnlyWhereGlDrawsOnTheCpuAndNotWhenTheDriverIsForced) {
    const struct Case {
        const char* driver;
        const char* glRenderer;
        const char* forced;
        bool software;
        const char* reasonHolds;
    } cases[] = {
        {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", "", true, "llvmpipe"},
        {"opengl", "softpipe", "", true, "softpipe"},
        {"opengles2", "Software Rasterizer", "", true, "Software Rasterizer"},
        {"opengles2", "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", "", true,
         "SwiftShader"},
        {"opengl", "GDI Generic", "", true, "GDI"},
        {"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "", false, "Intel"},
        {"opengl", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", "", false, "Radeon"},
        {"opengles2", "Mali-G52", "", false, "Mali"},
        {"direct3d11", "", "", false, "accelerated"},
        {"metal", "", "", false, "accelerated"},
        {"software", "", "", false, "no accelerated"},
        // The user's word holds, even for the slow one.
        {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", "opengl", false, "SDL_RENDER_DRIVER"},
        {"software", "", "software", false, "SDL_RENDER_DRIVER"},
    };
    for (const Case& c : cases) {
        RendererChoice choice = ChooseRenderer(c.driver, c.glRenderer, c.forced);
        EXPECT_EQ(choice.software, c.software) << c.driver << " / " << c.glRenderer << " / " << c.forced;
        EXPECT_NE(choice.reason.find(c.reasonHolds), std::string::npos) << choice.reason;
    }
}

// Before GL is loaded: the user's word, or an X server without direct rendering, settles it; else GL is asked.
TEST(RendererChoice, AnXServerWithoutDirectRenderingNeedsNoGlToBeAsked) {
    auto noDri = ChooseBeforeGl("", false);
    ASSERT_TRUE(noDri);
    EXPECT_TRUE(noDri->software);
    EXPECT_NE(noDri->reason.find("no direct rendering"), std::string::npos) << noDri->reason;
    auto forced = ChooseBeforeGl("opengl", false);
    ASSERT_TRUE(forced);
    EXPECT_FALSE(forced->software);
    EXPECT_FALSE(ChooseBeforeGl("", true));
    EXPECT_FALSE(ChooseBeforeGl("", std::nullopt));
}

TEST(RendererChoice, SoftwareGlIsKnownByNameInAnyCase) {
    EXPECT_TRUE(IsSoftwareGl("LLVMPIPE"));
    EXPECT_TRUE(IsSoftwareGl("Google SwiftShader"));
    EXPECT_FALSE(IsSoftwareGl(""));
    EXPECT_FALSE(IsSoftwareGl("NVIDIA GeForce GTX 1050/PCIe/SSE2"));
}

}  // namespace lh::test
