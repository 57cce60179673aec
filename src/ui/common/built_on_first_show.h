#pragma once
// A window that is made at start with the others but builds its controls only
// when it is first shown: making it costs next to nothing, and from its first
// showing on its controls, texts and state are there as if built at start.

namespace tessaril {

template <class Window>
class BuiltOnFirstShow : public Window {
public:
    using Window::Window;

    // Builds the controls unless they are built. Showing the window does it; code
    // that reaches the controls before the first showing calls it first.
    void ensure_built()
    {
        if (built_)
            return;
        built_ = true;
        build();
    }

    [[nodiscard]] bool built() const { return built_; }

    void setVisible(bool visible) override
    {
        if (visible)
            ensure_built();
        Window::setVisible(visible);
    }

protected:
    // Creates the controls, lays them out, connects them and applies the texts.
    virtual void build() = 0;

private:
    bool built_ = false;
};

} // namespace tessaril
