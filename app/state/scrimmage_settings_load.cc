#include "app/state/scrimmage_settings_load.h"

#include <utility>

#include "app/api/read_failures.h"

namespace hf {

ScrimmageSettingsLoad::ScrimmageSettingsLoad(ScrimmageSettingsReads reads,
                                             std::function<void()> changed)
    : reads_(std::move(reads)), changed_(std::move(changed)) {}

ScrimmageSettingsLoad::~ScrimmageSettingsLoad() { unmount(); }

void ScrimmageSettingsLoad::unmount() { *mounted_ = false; }

void ScrimmageSettingsLoad::load() {
  const int generation = ++generation_;
  panel_.loadError.reset();
  const ui::Future<AutomaticScrimmageSettings> settings = reads_.settings();
  const ui::Future<bool> listed = reads_.listed();
  // The listing's failure is read once the settings have answered, never left uncaught.
  listed.ignore();
  std::weak_ptr<bool> alive = mounted_;
  // Waits for both reads; the listing's completion is awaited inside the settings' callback.
  settings.onComplete([this, alive, generation, listed](const auto& done) {
    listed.onComplete([this, alive, generation, done](const auto& listedDone) {
      const auto mounted = alive.lock();
      if (!mounted || !*mounted) return;
      apply(generation, done, listedDone);
    });
  });
}

void ScrimmageSettingsLoad::apply(int generation,
                                  const ui::Future<AutomaticScrimmageSettings>& settings,
                                  const ui::Future<bool>& listed) {
  if (generation != generation_) return;
  const std::exception_ptr settingsError = settings.errorOrNull();
  const std::exception_ptr listedError = listed.errorOrNull();
  panel_.settings.reset();
  panel_.listed.reset();
  if (!settingsError) panel_.settings = settings.peek();
  if (!listedError) panel_.listed = listed.peek();
  if (settingsError || listedError) {
    const std::exception_ptr chosen = settingsError ? settingsError : listedError;
    noteReadFailure(settingsError ? kScrimmageSettingsLabel : kScrimmageListedLabel, chosen);
    panel_.loadError = describeFailure(chosen);
  }
  if (changed_) changed_();
}

}  // namespace hf
