"""Touch and pen: the overlay asks the tablet services for no press-and-hold,
no flicks and no feedback, so a contact draws from its first point; the
toolbar keeps the system's defaults. Wine has no tablet services: what can
be seen here is what the program tells them, from another process."""

import pytest

import zt
from test_commands import PALETTE, draw_line

TABLET_PROPERTY = 'MicrosoftTabletPenServiceProperty'
WM_TABLET_QUERYSYSTEMGESTURESTATUS = 0x02CC
# No press-and-hold, pen tap and barrel feedback, flicks, flick keys.
GESTURES_OFF = 0x00110019


@pytest.mark.wine10
def test_overlay_turns_gestures_off_for_other_processes_and_still_draws(s):
    s.move(300, 300)
    with s.app() as app:
        ov = app.overlay()
        bar = app.window(title='Zintora v1.0')
        seen = {
            'overlay property': s.probe.prop(ov.hwnd, TABLET_PROPERTY),
            'overlay answer': s.probe.send(ov.hwnd, WM_TABLET_QUERYSYSTEMGESTURESTATUS) & 0xFFFFFFFF,
            'toolbar property': s.probe.prop(bar.hwnd, TABLET_PROPERTY),
        }
        assert seen == {'overlay property': GESTURES_OFF, 'overlay answer': GESTURES_OFF,
                        'toolbar property': 0}, {k: hex(v) for k, v in seen.items()}
        across = draw_line(s, 200)
        assert across == [PALETTE[0]], across
