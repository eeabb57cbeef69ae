// The analogue joystick on the game port.
#pragma once

void JoystickStart();
