-- Server ids whose reward has been given (a mail, a prize, an event reward):
-- a grant that claims an id listed here gives nothing.
CREATE TABLE IF NOT EXISTS user_claim(
  source TEXT NOT NULL,   -- where the id comes from ("mail", "prize", ...)
  id INTEGER NOT NULL,    -- the server's id
  PRIMARY KEY(source, id)
);
