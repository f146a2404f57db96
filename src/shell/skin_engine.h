#pragma once
// The skin engine: restyles a window from a skin file. The window skin drives
// it with a fixed sequence of calls (load, options, the two switches, apply);
// the Qt engine reads the skin file as a Qt style sheet.

#include <QString>

class QWidget;

namespace kelvaron::shell {

class SkinEngine {
  public:
    virtual ~SkinEngine() = default;
    // Loads the skin file; `section` names a part of it ("" for all of it).
    // Throws when the file cannot be loaded.
    virtual void loadSkin(const QString& path, const QString& section) = 0;
    // Option bits of the engine.
    virtual int options() const = 0;
    virtual void setOptions(int options) = 0;
    // Two switches: the engine itself, and skinning of the window's children.
    virtual void setEnabled(bool on) = 0;
    virtual void setApplyToChildren(bool on) = 0;
    // Applies the loaded skin to the window. Throws when nothing is loaded.
    virtual void applyTo(QWidget& window) = 0;
};

// Option bit: skin the window's own frame and background.
inline constexpr int kSkinOptionWindow = 1;

// The Qt engine. The skin file is a Qt style sheet in UTF-8 (the section is
// not used); applying it sets it as the window's style sheet when the engine
// is enabled. The options and the children switch are kept but change
// nothing: a style sheet set on a window always styles it and its children.
class QtSkinEngine : public SkinEngine {
  public:
    void loadSkin(const QString& path, const QString& section) override;
    int options() const override { return options_; }
    void setOptions(int options) override { options_ = options; }
    void setEnabled(bool on) override { enabled_ = on; }
    void setApplyToChildren(bool on) override { applyToChildren_ = on; }
    void applyTo(QWidget& window) override;

    const QString& styleSheet() const { return styleSheet_; }

  private:
    QString styleSheet_;
    bool loaded_ = false;
    int options_ = 0;
    bool enabled_ = false;
    bool applyToChildren_ = false;
};

}  // namespace kelvaron::shell
