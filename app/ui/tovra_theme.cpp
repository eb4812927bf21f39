#include "app/ui/tovra_theme.h"

#include <QWidget>

#include "app/ui/scope_value.h"

namespace tovra::app::ui {
namespace {

constexpr ScopeValue<TovraTheme> kTheme("tovra.theme");


TovraTheme build(bool dark, const TovraTypography& typography) {
  TovraTheme theme;
  theme.darkMode = dark;
  theme.tokens = TovraCompactTokens::of(dark);
  theme.type = TovraTypographyTheme(typography);
  theme.kit = TovraKitColors::fromTokens(theme.tokens, dark);
  const TovraTextStyle body = theme.type.interface();
  const TovraTextStyle title = typography.title.style(6);
  theme.kitText = {body, body, body, title, title, title};
  return theme;
}

}  // namespace

TovraKitColors TovraKitColors::fromTokens(const TovraCompactTokens& t, bool dark) {
  TovraKitColors c;
  c.background = t.canvas;
  c.foreground = t.ink;
  c.card = t.surface;
  c.cardForeground = t.ink;
  c.popover = t.surface;
  c.popoverForeground = t.ink;
  c.primary = t.ink;
  c.primaryForeground = dark ? QColor::fromRgba(0xFF0F2B47) : t.surface;
  c.secondary = withAlpha(t.inkWash, 0.07);
  c.secondaryForeground = t.ink;
  c.muted = withAlpha(t.inkWash, 0.06);
  c.mutedForeground = t.inkSoft;
  c.accent = withAlpha(t.inkWash, 0.07);
  c.accentForeground = t.ink;
  c.destructive = t.danger;
  c.destructiveForeground = t.danger;
  c.textOnDestructive = QColor::fromRgba(0xFFFFFFFF);  // the kit's default
  c.info = t.ink;
  c.infoForeground = t.ink;
  c.success = t.accent;
  c.successForeground = t.good;
  c.warning = QColor::fromRgba(0xFFFD9A00);  // the kit's defaults, per brightness
  c.warningForeground = dark ? QColor::fromRgba(0xFFFFBA00) : QColor::fromRgba(0xFFBB4D00);
  c.border = t.hairline;
  c.input = withAlpha(t.ink, dark ? 0.16 : 0.14);
  c.ring = withAlpha(t.ink, 0.45);
  return c;
}

TovraTheme TovraTheme::light(const TovraTypography& typography) { return build(false, typography); }
TovraTheme TovraTheme::dark(const TovraTypography& typography) { return build(true, typography); }

TovraTheme::RoleStyle TovraTheme::textRole(TovraTextRole role) const {
  switch (role) {
    case TovraTextRole::largeTitle:
      return {kitText[4], kit.foreground};
    case TovraTextRole::mediumTitle:
      return {kitText[3], kit.foreground};
    case TovraTextRole::smallTitle:
    case TovraTextRole::largeBody:
      return {kitText[2], kit.foreground};
    case TovraTextRole::mediumBody:
    case TovraTextRole::largeLabel:
      return {kitText[1], kit.foreground};
    case TovraTextRole::smallBody:
    case TovraTextRole::mediumLabel:
    case TovraTextRole::smallLabel:
      break;
  }
  return {kitText[0], kit.mutedForeground};
}

TovraMessageBarStyle TovraTheme::messageBar() const {
  TovraMessageBarStyle bar;
  bar.background = tokens.fill();
  bar.actionText = tokens.onFill();
  bar.closeIcon = tokens.isDark() ? tokens.canvas : tokens.surface;
  bar.contentColor = tokens.onFill();
  bar.content = type.px(13.5).withWeight(600);
  return bar;
}

QPalette TovraTheme::palette() const {
  QPalette p;
  const auto set = [&p](QPalette::ColorRole role, const QColor& color) { p.setColor(role, color); };
  set(QPalette::Window, kit.background);
  set(QPalette::WindowText, kit.foreground);
  set(QPalette::Base, kit.card);
  set(QPalette::AlternateBase, tokens.sunken);
  set(QPalette::Text, kit.cardForeground);
  set(QPalette::Button, kit.card);
  set(QPalette::ButtonText, kit.foreground);
  set(QPalette::BrightText, kit.textOnDestructive);
  set(QPalette::Highlight, tokens.accentWash);
  set(QPalette::HighlightedText, tokens.ink);
  set(QPalette::Link, tokens.accentInk);
  set(QPalette::LinkVisited, tokens.accentInk);
  set(QPalette::PlaceholderText, tokens.inkFaint);
  set(QPalette::ToolTipBase, tokens.fill());
  set(QPalette::ToolTipText, tokens.onFill());
  set(QPalette::Light, tokens.surface);
  set(QPalette::Midlight, tokens.sunken);
  set(QPalette::Mid, tokens.inkFaint);
  set(QPalette::Dark, tokens.inkSoft);
  set(QPalette::Shadow, tokens.scrim());
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, tokens.inkFaint);
  return p;
}

void applyTovraTheme(QWidget* scope, const TovraTheme& theme) {
  if (scope == nullptr) return;
  registerTovraFonts();
  kTheme.install(scope, theme);
  installCompactTokens(scope, theme.tokens);
  scope->setPalette(theme.palette());
  scope->setFont(theme.type.interface().font);
  scope->update();
}

const TovraTheme* tovraTheme(const QObject* context) { return kTheme.nearest(context); }

const TovraTypographyTheme& tovraType(const QObject* context) {
  const TovraTheme* theme = tovraTheme(context);
  return theme ? theme->type : TovraTypographyTheme::standard();
}

}  // namespace tovra::app::ui
