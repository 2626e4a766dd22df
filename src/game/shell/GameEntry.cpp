// GameEntry binds the framework services and the game's components; filled in with the timer.
