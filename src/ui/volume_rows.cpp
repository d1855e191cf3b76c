/*
 * Adds a pause menu row for each volume channel, whose callbacks read the current volume and pass
 * steps on.
 */
#include "ui/volume_rows.h"

#include "ui/pause_menu.h"
#include "ui/volume_settings.h"

namespace ui {

void AddVolumeRows(PauseMenu& menu) {
  for (const auto& [label, channel] : {std::pair{"Master volume", VolumeChannel::Master},
                                       std::pair{"Music volume", VolumeChannel::Music},
                                       std::pair{"Effects volume", VolumeChannel::Effects}}) {
    // The channel is captured by value: a reference to the loop's variable would dangle once the
    // loop ends.
    menu.AddSettingsRow({label,
                         [channel = channel] { return VolumeLabel(Volume(channel)); },
                         {},
                         [channel = channel](int steps) { StepVolume(channel, steps); }});
  }
}

}  // namespace ui
