#pragma once
// Fixture: the header core must not reach.
